// Printer destinations: the CODAVERT_PRINTER setting, character devices,
// files, and the mapping of their errno values to printer error numbers.
#include "console/printer/printer_ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "console/base/error.h"

namespace codavert {

namespace {

using Clock = std::chrono::steady_clock;

// The longest single wait for a device to take more bytes, so a driver that
// reports itself ready while refusing bytes is not spun on.
constexpr std::chrono::milliseconds kPollSlice{50};

// A printer reached through a file descriptor: a device, or a file standing
// in for one. The descriptor is opened at a job's first byte.
class FdPort : public PrinterPort {
 public:
  FdPort(std::string path, bool device, PortWait wait)
      : path_(std::move(path)), device_(device), wait_(wait) {}
  ~FdPort() override { AbandonJob(); }
  FdPort(const FdPort&) = delete;
  FdPort& operator=(const FdPort&) = delete;

  void Send(std::string_view bytes) override {
    if (fd_ < 0) Open();
    auto last_progress = Clock::now();
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        last_progress = Clock::now();
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN) Fail(errno);
      // The device takes nothing just now: wait for it, up to the stall time,
      // or until the program is asked to end.
      const auto waited = Clock::now() - last_progress;
      if (waited >= wait_.stall) Fail(ETIMEDOUT);
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(wait_.stall - waited);
      pollfd p[2] = {{fd_, POLLOUT, 0}, {-1, POLLIN, 0}};
      if (wait_.end_watch != nullptr) p[1].fd = wait_.end_watch->fd();
      const int r = ::poll(p, 2, static_cast<int>(std::min(left, kPollSlice).count()) + 1);
      if (r < 0 && errno != EINTR) Fail(errno);
      if (r > 0 && p[1].revents != 0) wait_.end_watch->EndIfAsked();
      if (r > 0 && (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) Fail(EIO);
    }
  }

  void EndJob() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw ConsoleError(DeviceErrorNumber(errno));
  }

  void AbandonJob() noexcept override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  // Opens the device (never creating it) or the file (replacing it).
  // Neither waits: a FIFO that nobody reads fails at once (ENXIO), and
  // writes to a FIFO or device that takes nothing come back for the wait
  // in Send.
  void Open() {
    constexpr int kNoWait = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    const int flags = device_ ? kNoWait : kNoWait | O_CREAT | O_TRUNC;
    const int fd = ::open(path_.c_str(), flags, 0644);
    if (fd < 0) throw ConsoleError(DeviceErrorNumber(errno));
    fd_ = fd;
    if (!device_) return;
    // Writing into a regular file or a directory named as a device would
    // only damage it: that is no printer.
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
      AbandonJob();
      throw ConsoleError(err::kDeviceFault);
    }
  }

  // Ends the job with the error a failed write means, asking a line
  // printer's port for its status first.
  [[noreturn]] void Fail(int errno_value) {
    int number = DeviceErrorNumber(errno_value);
    int status = 0;
    if (device_ && ::ioctl(fd_, LPGETSTATUS, &status) == 0) {
      if ((status & LP_POUTPA) != 0) {
        number = err::kOutOfPaper;
      } else if ((status & LP_PSELECD) == 0) {
        number = err::kDeviceTimeout;  // off-line
      } else if ((status & LP_PERRORP) == 0) {
        number = err::kDeviceFault;
      }
    }
    AbandonJob();
    throw ConsoleError(number);
  }

  std::string path_;
  bool device_;
  PortWait wait_;
  int fd_ = -1;
};

// No printer: every byte times out.
class MissingPort : public PrinterPort {
 public:
  void Send(std::string_view) override { throw ConsoleError(err::kDeviceTimeout); }
};

}  // namespace

int DeviceErrorNumber(int errno_value) {
  switch (errno_value) {
    case ENOSPC:
      return err::kOutOfPaper;
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ETIMEDOUT:
      return err::kDeviceTimeout;
    default:
      return err::kDeviceFault;
  }
}

std::unique_ptr<PrinterPort> OpenDevicePort(std::string path, PortWait wait) {
  return std::make_unique<FdPort>(std::move(path), true, wait);
}

std::unique_ptr<PrinterPort> OpenFilePort(std::string path, PortWait wait) {
  return std::make_unique<FdPort>(std::move(path), false, wait);
}

std::unique_ptr<PrinterPort> OpenPrinterPort(std::string_view setting, EndWatch* end_watch) {
  const PortWait wait{kDeviceStall, end_watch};
  if (setting.empty() || setting == "cups") return OpenCupsPort("", wait);
  if (setting.starts_with("cups:")) return OpenCupsPort(std::string(setting.substr(5)), wait);
  if (setting.starts_with("file:")) return OpenFilePort(std::string(setting.substr(5)), wait);
  if (setting.starts_with("/")) return OpenDevicePort(std::string(setting), wait);
  return std::make_unique<MissingPort>();
}

}  // namespace codavert
