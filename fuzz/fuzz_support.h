// Support for the fuzz targets: the way a target reports a finding, and a
// data file served from memory: a private directory, given to the console as
// its data directory, holds a link with the data file's name that leads to a
// memory file, so the program opens and reads the fuzzer's bytes as it would
// a file on disk.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace codavert::fuzz {

// Stops the run with a message: the fuzzer reports the abort as a finding.
[[noreturn]] inline void Fail(const char* subject, const char* what) {
  std::fprintf(stderr, "%s: %s\n", subject, what);
  std::abort();
}

class MemoryFile {
 public:
  // Makes the private directory with name in it. The current directory must
  // not hold a file of that name, which the console would open first.
  explicit MemoryFile(const char* name) {
    if (std::filesystem::exists(name)) Fail(name, "run from a directory without this file");
    fd_ = ::memfd_create(name, MFD_CLOEXEC);
    if (fd_ < 0) Fail(name, "memfd_create");
    char dir[] = "/tmp/codavert-fuzz-XXXXXX";
    if (::mkdtemp(dir) == nullptr) Fail(name, "mkdtemp");
    dir_ = dir;
    const std::string target = "/proc/self/fd/" + std::to_string(fd_);
    if (::symlink(target.c_str(), (dir_ / name).c_str()) != 0) Fail(name, "symlink");
  }
  ~MemoryFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    ::close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // The private directory: the console's data directory.
  std::string dir() const { return dir_.string(); }

  // Replaces the file's contents with bytes.
  void Serve(std::string_view bytes) {
    if (::ftruncate(fd_, 0) != 0) Fail("memory file", "ftruncate");
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n =
          ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n <= 0) Fail("memory file", "pwrite");
      done += static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_ = -1;
  std::filesystem::path dir_;
};

}  // namespace codavert::fuzz
