// Reading a file in windows.
#include "console/base/file_window.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/base/error.h"
#include "console/base/file_streams.h"

namespace codavert {

namespace {

// The error number of a failed open.
int OpenError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return err::kFileNotFound;
    case EACCES:
    case EPERM:
      return err::kPermissionDenied;
    default:
      return err::kPathAccess;
  }
}

}  // namespace

std::string WindowRefusal(const std::string& path) {
  if (path == kStandardInputName) {
    return "standard input cannot be shown in the file screen, only a file that can be read at "
           "any offset";
  }
  struct stat st {};
  // What cannot be looked at is the error box's to report, once the screen
  // is up.
  if (::stat(path.c_str(), &st) != 0) return "";
  if (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) return "";
  const std::string what = S_ISDIR(st.st_mode)    ? "is a directory"
                           : S_ISFIFO(st.st_mode) ? "is a FIFO"
                           : S_ISSOCK(st.st_mode) ? "is a socket"
                           : S_ISCHR(st.st_mode)  ? "is a character device"
                                                  : "is not a regular file";
  return path + ": " + what + "; the file screen shows only a file that can be read at any offset";
}

FileWindow FileWindow::Open(const std::string& path) {
  // O_NONBLOCK: a FIFO put in the file's place since it was looked at must
  // not hold the open until a writer comes; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw ConsoleError(OpenError(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode))) {
    ::close(fd);
    throw ConsoleError(err::kPathAccess);
  }
  // Reads wait for their bytes, as a file's reads do.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return FileWindow(fd, S_ISBLK(st.st_mode));
}

FileWindow::~FileWindow() {
  if (fd_ >= 0) ::close(fd_);
}

std::uint64_t FileWindow::Size() {
  if (block_device_) {
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0) throw ConsoleError(err::kDeviceIo);
    return static_cast<std::uint64_t>(end);
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw ConsoleError(err::kDeviceIo);
  return static_cast<std::uint64_t>(st.st_size);
}

std::size_t FileWindow::ReadAt(std::uint64_t offset, std::span<char> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n =
        ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // Past the end of the file's range is its end, not a fault.
      if (errno == EINVAL || errno == EOVERFLOW) break;
      throw ConsoleError(err::kDeviceIo);
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace codavert
