// Sequential field reading from a text file: fields separated by commas or
// line ends (CR LF, CR or LF), double-quoted fields keeping their spaces and
// commas, unquoted fields losing their trailing spaces.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace codavert {

// Longest field the reader takes before it gives up (error 7).
inline constexpr std::size_t kMaxFieldLength = 32767;

// The bytes the reader reads at a time. The data files are some kilobytes,
// and the value file (18 KB) fits whole, so that RestIs can tell it from
// the one the program was built with; the buffer is not cleared, so only the
// pages read into are touched.
inline constexpr std::size_t kFieldReadSize = 24 * 1024;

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
  // The same field as Next, without a copy where it lies whole in the
  // buffer: the text stays valid until the next call on the reader.
  std::string_view NextView();
  // The next fields at once when they are quoted fields of exactly the given
  // widths, in one record: each but the last followed by a comma and the
  // next field's quote, the last by a comma or a line end, all in the
  // buffer. Copies their texts side by side to out (the sum of the widths)
  // and returns true, as Next would have read them; returns false and reads
  // nothing otherwise (out then holds any bytes).
  bool NextFixedFields(std::span<const int> widths, char* out);
  // True when no further field follows.
  bool AtEnd();
  // True when the bytes not yet taken are exactly these and the file ends
  // after them. Takes nothing: it reads on only into the buffer's free
  // room, so a file longer than the buffer is never the same (false).
  bool RestIs(std::string_view bytes);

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

  // Sets field to the next field when it lies whole in the buffer, from one
  // scan of it; false when the field runs past the buffer's end (Next reads
  // on) or is too long (Next says so).
  bool FieldInBuffer(std::string_view& field);

  int fd_ = -1;
  // Not cleared: only the bytes read are looked at.
  std::unique_ptr<char[]> buf_;
  std::size_t size_ = 0;
  // The field NextView gave when it had to read on.
  std::string field_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool eof_ = false;
};

}  // namespace codavert
