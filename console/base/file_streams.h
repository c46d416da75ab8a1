// Bytes read in pieces from a file or standard input, and bytes written
// through a buffer to a file descriptor: what lets a query take a file of
// any size and answer it as it goes, in memory that stays the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace codavert {

// A source of bytes read in pieces.
class ByteInput {
 public:
  virtual ~ByteInput() = default;
  // Reads up to size bytes into buf, waiting until some come; 0 at the end.
  // Throws std::runtime_error ("NAME: reason") when the read fails.
  virtual std::size_t ReadWaiting(char* buf, std::size_t size) = 0;
  // Passes over up to count bytes, waiting for them as ReadWaiting does;
  // returns how many there were (fewer at the end). A file that can seek
  // seeks, in no time whatever the count; anything else is read and the
  // bytes dropped. Throws as ReadWaiting does.
  virtual std::uint64_t SkipWaiting(std::uint64_t count);
};

// The name that stands for standard input.
inline constexpr std::string_view kStandardInputName = "-";

// Opens a file for reading in pieces; "-" is standard input (left open at
// the end). Throws std::runtime_error ("NAME: reason") when it cannot.
std::unique_ptr<ByteInput> OpenByteInput(const std::string& path);

// Whether a file descriptor is a terminal (standard output, say, for the
// choice of colour).
bool IsTerminal(int fd);

// Bytes from memory, for tests and for texts given whole.
class StringInput final : public ByteInput {
 public:
  explicit StringInput(std::string bytes, std::size_t piece = 65536)
      : bytes_(std::move(bytes)), piece_(piece) {}
  std::size_t ReadWaiting(char* buf, std::size_t size) override;

 private:
  std::string bytes_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// Bytes written to a file descriptor through a buffer of its own, so that
// many small writes cost few system calls. After the first failure every
// write fails at once and error() holds its errno (EPIPE: the reader has
// gone).
class FdOutput {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  FdOutput(const FdOutput&) = delete;
  FdOutput& operator=(const FdOutput&) = delete;
  ~FdOutput();
  // False once a write has failed.
  bool Write(std::string_view bytes);
  // Writes out what the buffer holds; false once a write has failed.
  bool Flush();
  int error() const { return error_; }

 private:
  static constexpr std::size_t kBufferSize = 65536;
  // Writes bytes out whole; false once a write has failed.
  bool WriteAll(std::string_view bytes);

  int fd_;
  int error_ = 0;
  std::string buffer_;
};

}  // namespace codavert
