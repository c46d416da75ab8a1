// The machine's files.
#include "console/files/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/base/error.h"

namespace codavert {

namespace {

// Opens a regular file for reading; -1 when it is missing, unreadable or not
// a regular file (a directory or a FIFO counts as missing, and never blocks).
int OpenRegular(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::unique_ptr<FieldReader> DiskFiles::Open(std::string_view name) {
  std::string path(name);
  int fd = OpenRegular(path);
  if (fd < 0 && path.find('/') == std::string::npos && !data_dir_.empty()) {
    fd = OpenRegular(data_dir_ + "/" + path);
  }
  if (fd < 0) throw ConsoleError(err::kFileNotFound);
  return std::make_unique<FieldReader>(fd);
}

void DiskFiles::Delete(std::string_view name) {
  if (::unlink(std::string(name).c_str()) != 0) throw ConsoleError(err::kFileNotFound);
}

std::string DiskFiles::CurrentDirectory() {
  std::string buf(256, '\0');
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) {
      buf.resize(std::char_traits<char>::length(buf.c_str()));
      return buf;
    }
    if (errno != ERANGE) throw ConsoleError(err::kFileNotFound);
    buf.resize(buf.size() * 2);
  }
}

void DiskFiles::ChangeDirectory(std::string_view dir) {
  if (::chdir(std::string(dir).c_str()) != 0) throw ConsoleError(err::kFileNotFound);
}

}  // namespace codavert
