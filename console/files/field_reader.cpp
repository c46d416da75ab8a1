// Field reader: the field rules over a buffered file descriptor.
#include "console/files/field_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/base/error.h"

namespace codavert {

namespace {
// The data files are some kilobytes: a larger buffer only costs a one-shot
// query the pages it clears at start.
constexpr std::size_t kBufferSize = 1 << 14;
}  // namespace

FieldReader::FieldReader(int fd) : fd_(fd), buf_(kBufferSize) {}

FieldReader FieldReader::FromBytes(std::string_view bytes) {
  FieldReader r;
  r.buf_.assign(bytes.begin(), bytes.end());
  r.len_ = bytes.size();
  r.eof_ = true;
  return r;
}

FieldReader::~FieldReader() {
  if (fd_ >= 0) ::close(fd_);
}

FieldReader::FieldReader(FieldReader&& o) noexcept
    : fd_(o.fd_), buf_(std::move(o.buf_)), pos_(o.pos_), len_(o.len_), eof_(o.eof_) {
  o.fd_ = -1;
}

int FieldReader::Refill() {
  if (eof_) return -1;
  pos_ = 0;
  len_ = 0;
  for (;;) {
    ssize_t n = ::read(fd_, buf_.data(), buf_.size());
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
    const char* begin = buf_.data() + pos_;
    const char* end = buf_.data() + len_;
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
