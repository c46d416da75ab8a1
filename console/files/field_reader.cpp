// Field reader: the field rules over a buffered file descriptor.
#include "console/files/field_reader.h"

#include <unistd.h>

#include <cerrno>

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

int FieldReader::Peek() {
  if (pos_ < len_) return static_cast<unsigned char>(buf_[pos_]);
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

std::string FieldReader::Next() {
  SkipBlank();
  int c = Peek();
  if (c < 0) throw ConsoleError(err::kPastEnd);
  std::string field;
  auto append = [&field](int ch) {
    if (field.size() >= kMaxFieldLength) throw ConsoleError(err::kOutOfMemory);
    field += static_cast<char>(ch);
  };
  if (c == '"') {
    Advance();
    for (c = Peek(); c >= 0 && c != '"'; c = Peek()) {
      append(c);
      Advance();
    }
    if (c == '"') Advance();
    // Whatever follows the closing quote up to the separator is dropped.
    for (c = Peek(); c >= 0 && c != ',' && c != '\r' && c != '\n'; c = Peek()) Advance();
  } else {
    for (; c >= 0 && c != ',' && c != '\r' && c != '\n'; c = Peek()) {
      append(c);
      Advance();
    }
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
