// A file read in windows at any offset: what lets the file screen show a
// file of any size at once, in memory that stays the same, and follow a file
// that grows or shrinks while it is shown. Only the bytes asked for are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace codavert {

// What a name given to the file screen is, before the full screen starts:
// "" when it can be shown in windows (a regular file or a block device), or
// when it cannot be looked at (missing, not permitted: the screen reports
// those in its error box); else why it cannot ("standard input cannot be
// shown, only a file", "a directory", "a FIFO", ...), one line.
std::string WindowRefusal(const std::string& path);

class FileWindow {
 public:
  // Opens the file. Throws ConsoleError: 53 when it is missing, 70 when
  // permission is denied, 75 for any other failure to open it (a FIFO or a
  // directory among them: WindowRefusal turns those away first).
  static FileWindow Open(const std::string& path);
  FileWindow(FileWindow&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), block_device_(other.block_device_) {}
  FileWindow& operator=(FileWindow&&) = delete;
  FileWindow(const FileWindow&) = delete;
  FileWindow& operator=(const FileWindow&) = delete;
  ~FileWindow();

  // The file's size now: asked of the system at each call, so that it
  // follows a file that grows or shrinks. Throws ConsoleError 57 when the
  // system cannot tell.
  std::uint64_t Size();
  // Reads up to out.size() bytes from offset into out, waiting for them;
  // returns how many came: fewer at the end of the file, none past it.
  // Throws ConsoleError 57 when the read fails.
  std::size_t ReadAt(std::uint64_t offset, std::span<char> out);

 private:
  FileWindow(int fd, bool block_device) : fd_(fd), block_device_(block_device) {}

  int fd_;
  // A block device's size is its length, not what fstat says.
  bool block_device_;
};

}  // namespace codavert
