// Printer destinations.
#include "console/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/console.h"

namespace codavert {

namespace {

// file:PATH — the bytes a line printer would get, written to a file.
class FilePort : public PrinterPort {
 public:
  explicit FilePort(std::string path) : path_(std::move(path)) {}
  ~FilePort() override { EndJob(); }
  void Send(std::string_view bytes) override {
    // The file is opened by the first Send, not the constructor, so a port that prints nothing
    // leaves an existing file untouched. A Send after EndJob opens it again and truncates it.
    if (fd_ < 0) {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd_ < 0) throw ConsoleError(err::kDeviceTimeout);
    }
    // write may take only part of the bytes; the loop drops that part and sends the rest, and
    // repeats a call that a signal interrupted.
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw ConsoleError(errno == ENOSPC ? err::kOutOfPaper : err::kDeviceFault);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  void EndJob() override {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second EndJob, such as the destructor's, do nothing.
    fd_ = -1;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// No printer: every byte times out.
class MissingPort : public PrinterPort {
 public:
  void Send(std::string_view) override { throw ConsoleError(err::kDeviceTimeout); }
};

}  // namespace

std::unique_ptr<PrinterPort> OpenPrinterPort(std::string_view setting) {
  // "file:out.prn" gives the path "out.prn"; a setting without the prefix, even an empty one, gets
  // the missing port.
  if (setting.starts_with("file:")) return std::make_unique<FilePort>(std::string(setting.substr(5)));
  return std::make_unique<MissingPort>();
}

}  // namespace codavert
