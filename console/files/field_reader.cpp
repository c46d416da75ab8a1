// Field reader: the field rules over a buffered file descriptor.
#include "console/files/field_reader.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "console/base/error.h"

namespace codavert {

FieldReader::FieldReader(int fd)
    : fd_(fd),
      buf_(std::make_unique_for_overwrite<char[]>(kFieldReadSize)),
      size_(kFieldReadSize) {}

FieldReader FieldReader::FromBytes(std::string_view bytes) {
  FieldReader r;
  r.buf_ = std::make_unique_for_overwrite<char[]>(bytes.size());
  r.size_ = bytes.size();
  std::copy(bytes.begin(), bytes.end(), r.buf_.get());
  r.len_ = bytes.size();
  r.eof_ = true;
  return r;
}

FieldReader::~FieldReader() {
  if (fd_ >= 0) ::close(fd_);
}

FieldReader::FieldReader(FieldReader&& o) noexcept
    : fd_(o.fd_),
      buf_(std::move(o.buf_)),
      size_(o.size_),
      field_(std::move(o.field_)),
      pos_(o.pos_),
      len_(o.len_),
      eof_(o.eof_) {
  o.fd_ = -1;
}

int FieldReader::Refill() {
  if (eof_) return -1;
  pos_ = 0;
  len_ = 0;
  for (;;) {
    ssize_t n = ::read(fd_, buf_.get(), size_);
    if (n > 0) {
      len_ = static_cast<std::size_t>(n);
      return static_cast<unsigned char>(buf_[0]);
    }
    if (n < 0 && errno == EINTR) continue;
    // End of file; a read error ends the file in the same way.
    eof_ = true;
    return -1;
  }
}

bool FieldReader::RestIs(std::string_view bytes) {
  if (pos_ > 0) {
    std::memmove(buf_.get(), buf_.get() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  while (!eof_ && len_ < size_) {
    const ssize_t n = ::read(fd_, buf_.get() + len_, size_ - len_);
    if (n > 0) {
      len_ += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      // As Refill: a read error ends the file.
      eof_ = true;
    }
  }
  return eof_ && std::string_view(buf_.get(), len_) == bytes;
}

void FieldReader::SkipLineEnd() {
  int c = Peek();
  if (c == '\r') {
    Advance();
    if (Peek() == '\n') Advance();
  } else if (c == '\n') {
    Advance();
  }
}

void FieldReader::SkipBlank() {
  for (int c = Peek(); c == ' ' || c == '\r' || c == '\n'; c = Peek()) Advance();
}

bool FieldReader::AtEnd() {
  SkipBlank();
  return Peek() < 0;
}

int FieldReader::TakeUntil(std::string_view stops, std::string* field) {
  // A buffer's worth at a time: the data files are read at every start,
  // the one-shot query's included.
  for (;;) {
    if (Peek() < 0) return -1;
    const char* begin = buf_.get() + pos_;
    const char* end = buf_.get() + len_;
    const char* at = stops.size() == 1
                         ? static_cast<const char*>(std::memchr(begin, stops[0], len_ - pos_))
                         : std::find_first_of(begin, end, stops.begin(), stops.end());
    if (at == nullptr) at = end;
    if (field != nullptr) {
      if (field->size() + static_cast<std::size_t>(at - begin) > kMaxFieldLength) {
        throw ConsoleError(err::kOutOfMemory);
      }
      field->append(begin, at);
    }
    pos_ += static_cast<std::size_t>(at - begin);
    if (at != end) return static_cast<unsigned char>(*at);
  }
}

namespace {
// The bytes between fields, and the bytes that end an unquoted field or
// what follows a closing quote.
constexpr std::array<bool, 256> ByteClass(std::string_view members) {
  std::array<bool, 256> in{};
  for (char c : members) in[static_cast<unsigned char>(c)] = true;
  return in;
}
constexpr std::array<bool, 256> kBlank = ByteClass(" \r\n");
constexpr std::array<bool, 256> kSeparator = ByteClass(",\r\n");
bool IsBlank(char c) {
  return kBlank[static_cast<unsigned char>(c)];
}
bool IsSeparator(char c) {
  return kSeparator[static_cast<unsigned char>(c)];
}
}  // namespace

bool FieldReader::FieldInBuffer(std::string_view& field) {
  // The rules of Next, in one scan of the buffer; Next has the last word
  // wherever the field or what ends it lies past the buffer.
  const char* const begin = buf_.get();
  const char* const end = begin + len_;
  const char* p = begin + pos_;
  while (p != end && IsBlank(*p)) ++p;
  if (p == end) return false;
  const bool quoted = *p == '"';
  const char* first = quoted ? p + 1 : p;
  const char* last = first;
  const char* stop = nullptr;
  if (quoted) {
    while (last != end && *last != '"') ++last;
    if (last == end) return false;
    // Whatever follows the closing quote up to the separator is dropped.
    stop = last + 1;
    while (stop != end && !IsSeparator(*stop)) ++stop;
  } else {
    while (last != end && !IsSeparator(*last)) ++last;
    stop = last;
  }
  if (stop == end || static_cast<std::size_t>(last - first) > kMaxFieldLength) return false;
  // An unquoted field loses its trailing spaces.
  if (!quoted) {
    while (last != first && last[-1] == ' ') --last;
  }
  const char* next = stop + 1;
  if (*stop == '\r') {
    // A CR at the buffer's end may have its LF in the next one.
    if (next == end) return false;
    if (*next == '\n') ++next;
  }
  pos_ = static_cast<std::size_t>(next - begin);
  field = std::string_view(first, static_cast<std::size_t>(last - first));
  return true;
}

bool FieldReader::NextFixedFields(std::span<const int> widths, char* out) {
  const char* const begin = buf_.get();
  const char* const end = begin + len_;
  const char* p = begin + pos_;
  while (p != end && IsBlank(*p)) ++p;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const auto width = static_cast<std::size_t>(widths[i]);
    // The quotes, the text between them, and what follows the closing one.
    if (static_cast<std::size_t>(end - p) < width + 3 || *p != '"' || p[width + 1] != '"') {
      return false;
    }
    const char* const text = p + 1;
    if (std::memchr(text, '"', width) != nullptr) return false;
    std::memcpy(out, text, width);
    out += width;
    p = text + width + 1;
    const bool last = i + 1 == widths.size();
    if (*p == ',') {
      ++p;
    } else if (!last) {
      return false;
    } else if (*p == '\n') {
      ++p;
    } else if (*p == '\r') {
      // A CR at the buffer's end may have its LF in the next one.
      if (++p == end) return false;
      if (*p == '\n') ++p;
    } else {
      return false;
    }
    if (!last && (p == end || *p != '"')) return false;
  }
  pos_ = static_cast<std::size_t>(p - begin);
  return true;
}

std::string_view FieldReader::NextView() {
  std::string_view field;
  if (FieldInBuffer(field)) return field;
  field_ = Next();
  return field_;
}

std::string FieldReader::Next() {
  SkipBlank();
  int c = Peek();
  if (c < 0) throw ConsoleError(err::kPastEnd);
  std::string field;
  constexpr std::string_view kSeparators = ",\r\n";
  if (c == '"') {
    Advance();
    if (TakeUntil("\"", &field) == '"') Advance();
    // Whatever follows the closing quote up to the separator is dropped.
    c = TakeUntil(kSeparators, nullptr);
  } else {
    c = TakeUntil(kSeparators, &field);
    while (!field.empty() && field.back() == ' ') field.pop_back();
  }
  if (c == ',') {
    Advance();
  } else {
    SkipLineEnd();
  }
  return field;
}

}  // namespace codavert
