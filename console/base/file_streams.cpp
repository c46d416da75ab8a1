// Reading files in pieces and buffered writing to a file descriptor.
#include "console/base/file_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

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
      // A read interrupted by a signal is tried again; other failures throw under the input's
      // name.
      if (errno != EINTR) throw std::runtime_error(name_ + ": " + std::strerror(errno));
    }
  }

 private:
  int fd_;
  std::string name_;
  bool owned_;
};

}  // namespace

std::unique_ptr<ByteInput> OpenByteInput(const std::string& path) {
  if (path == kStandardInputName) return std::make_unique<FdInput>(0, "standard input", false);
  // O_CLOEXEC keeps the descriptor from passing to programs started through exec.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(path + ": " + std::strerror(errno));
  return std::make_unique<FdInput>(fd, path, true);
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
  buffer_ += bytes;
  // True may mean merely buffered: 40000 bytes wait, and 30000 more pass 65536 and are written
  // out.
  return buffer_.size() < kBufferSize || Flush();
}

bool FdOutput::Flush() {
  std::size_t done = 0;
  // A write may take part of the bytes, so the loop goes on from done.
  while (error_ == 0 && done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  // After a failure the unwritten rest is dropped as well.
  buffer_.clear();
  return error_ == 0;
}

}  // namespace codavert
