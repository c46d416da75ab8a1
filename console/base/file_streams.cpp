// Reading files in pieces and buffered writing to a file descriptor.
#include "console/base/file_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace codavert {

namespace {

// A file descriptor read in pieces; closed at the end unless it is
// standard input.
class FdInput final : public ByteInput {
 public:
  FdInput(int fd, std::string name, bool owned) : fd_(fd), name_(std::move(name)), owned_(owned) {}
  FdInput(const FdInput&) = delete;
  FdInput& operator=(const FdInput&) = delete;
  ~FdInput() override {
    if (owned_) ::close(fd_);
  }
  std::size_t ReadWaiting(char* buf, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buf, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) throw std::runtime_error(name_ + ": " + std::strerror(errno));
    }
  }
  std::uint64_t SkipWaiting(std::uint64_t count) override {
    // A regular file or a disk seeks, never past its end; a pipe, a
    // terminal or a character device is read. A disk's size is where its
    // end is: fstat gives it none.
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode))) {
      return ByteInput::SkipWaiting(count);
    }
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) return ByteInput::SkipWaiting(count);
    const off_t end = S_ISREG(st.st_mode) ? st.st_size : ::lseek(fd_, 0, SEEK_END);
    if (end < 0) throw std::runtime_error(name_ + ": " + std::strerror(errno));
    const auto left = static_cast<std::uint64_t>(std::max<off_t>(end - at, 0));
    const std::uint64_t passed = std::min(count, left);
    if (::lseek(fd_, at + static_cast<off_t>(passed), SEEK_SET) < 0) {
      throw std::runtime_error(name_ + ": " + std::strerror(errno));
    }
    return passed;
  }

 private:
  int fd_;
  std::string name_;
  bool owned_;
};

}  // namespace

std::uint64_t ByteInput::SkipWaiting(std::uint64_t count) {
  std::vector<char> dropped(65536);
  std::uint64_t passed = 0;
  while (passed < count) {
    const std::size_t n = ReadWaiting(
        dropped.data(),
        static_cast<std::size_t>(std::min<std::uint64_t>(count - passed, dropped.size())));
    if (n == 0) break;
    passed += n;
  }
  return passed;
}

std::unique_ptr<ByteInput> OpenByteInput(const std::string& path) {
  if (path == kStandardInputName) return std::make_unique<FdInput>(0, "standard input", false);
  // O_CLOEXEC keeps the descriptor from passing to programs started through exec.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(path + ": " + std::strerror(errno));
  return std::make_unique<FdInput>(fd, path, true);
}

bool IsTerminal(int fd) {
  return ::isatty(fd) != 0;
}

std::size_t StringInput::ReadWaiting(char* buf, std::size_t size) {
  // The smallest of the three limits wins. Once the bytes are used up n is 0, which callers take
  // as the end, so a piece size of 0 would look like the end too.
  const std::size_t n = std::min({size, piece_, bytes_.size() - at_});
  std::memcpy(buf, bytes_.data() + at_, n);
  at_ += n;
  return n;
}

FdOutput::~FdOutput() {
  // The result is lost here, so a caller who must know of a failure calls Flush first. The
  // descriptor stays open.
  Flush();
}

bool FdOutput::Write(std::string_view bytes) {
  if (error_ != 0) return false;
  // A piece as large as the buffer goes out as it is, without a copy.
  if (bytes.size() >= kBufferSize && Flush()) return WriteAll(bytes);
  buffer_ += bytes;
  return buffer_.size() < kBufferSize || Flush();
}

bool FdOutput::Flush() {
  WriteAll(buffer_);
  buffer_.clear();
  return error_ == 0;
}

bool FdOutput::WriteAll(std::string_view bytes) {
  std::size_t done = 0;
  while (error_ == 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  return error_ == 0;
}

}  // namespace codavert
