// Sequential field reading from a text file: fields separated by commas or
// line ends (CR LF, CR or LF), double-quoted fields keeping their spaces and
// commas, unquoted fields losing their trailing spaces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace codavert {

// Longest field the reader takes before it gives up (error 7).
inline constexpr std::size_t kMaxFieldLength = 32767;

// Reads fields from an open file descriptor (or from memory, for tests).
class FieldReader {
 public:
  // Takes ownership of fd; reads through a buffer, never the whole file.
  explicit FieldReader(int fd);
  // Reads from a copy of the given bytes.
  static FieldReader FromBytes(std::string_view bytes);
  ~FieldReader();
  FieldReader(FieldReader&&) noexcept;
  FieldReader& operator=(FieldReader&&) = delete;
  FieldReader(const FieldReader&) = delete;

  // The next field; throws ConsoleError 62 past the last field, 7 when a
  // field is longer than kMaxFieldLength.
  std::string Next();
  // True when no further field follows.
  bool AtEnd();

 private:
  FieldReader() = default;
  // The byte at the read position, or -1 at the end of the file.
  int Peek() { return pos_ < len_ ? static_cast<unsigned char>(buf_[pos_]) : Refill(); }
  // Reads the next buffer's worth; its first byte, or -1 at the end.
  int Refill();
  void Advance() { ++pos_; }
  // Skips spaces and line ends.
  void SkipBlank();
  // Skips a line end (CR LF counts as one) at the read position.
  void SkipLineEnd();
  // Moves the read position to the next of the stop bytes, appending the
  // bytes passed over to field unless it is null; returns that byte, or -1
  // at the end of the file. Throws ConsoleError 7 when field would grow
  // past kMaxFieldLength.
  int TakeUntil(std::string_view stops, std::string* field);

  int fd_ = -1;
  std::vector<char> buf_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool eof_ = false;
};

}  // namespace codavert
