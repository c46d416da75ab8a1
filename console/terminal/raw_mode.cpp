// Raw mode and signal handling of the terminal.
#include "console/terminal/raw_mode.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

#include "console/terminal/renderer.h"

namespace codavert {

namespace {

// What the signal handlers need, in storage they can reach: the handlers get
// no context, so this is the one place with static state.
struct Rescue {
  // The terminal whose modes the crash handler restores (-1: none).
  volatile sig_atomic_t tty_fd = -1;
  termios saved{};
  // Where the crash handler writes the reset of attributes and cursor.
  volatile sig_atomic_t out_fd = -1;
  // Bytes written after the reset bytes: extra_length of extra.
  char extra[64] = {};
  volatile sig_atomic_t extra_length = 0;
  // The pipe's writing end (-1: no watch installed).
  volatile sig_atomic_t pipe_fd = -1;
  // Set after a signal's byte went into the pipe, cleared before the pipe is
  // read: the pipe is read only when something came, not for every key.
  volatile sig_atomic_t arrived = 0;
};
Rescue rescue;

// Signals that are passed on through the pipe.
constexpr std::array kPipedSignals = {SIGTERM, SIGINT, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
// Signals that end the program at once: the terminal is restored first.
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS};

// Passes the signal's number on through the pipe.
void OnPipedSignal(int sig) {
  const int saved_errno = errno;
  const int fd = rescue.pipe_fd;
  if (fd >= 0) {
    const auto byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
    rescue.arrived = 1;
  }
  errno = saved_errno;
}

// Puts the terminal back, then lets the signal take its default course
// (the handler has been reset to it on entry).
void OnCrashSignal(int sig) {
  const int tty = rescue.tty_fd;
  if (tty >= 0) ::tcsetattr(tty, TCSANOW, &rescue.saved);
  const int out = rescue.out_fd;
  if (out >= 0) {
    [[maybe_unused]] ssize_t n = ::write(out, kCrashReset.data(), kCrashReset.size());
    const int extra = rescue.extra_length;
    if (extra > 0) n = ::write(out, rescue.extra, static_cast<std::size_t>(extra));
  }
  ::raise(sig);
}

// Installs a handler for one signal; returns the old disposition.
struct sigaction Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  struct sigaction old {};
  ::sigaction(sig, &sa, &old);
  return old;
}

}  // namespace

RawMode::RawMode(int fd) : fd_(fd) {
  if (::tcgetattr(fd_, &saved_) != 0) return;
  ok_ = true;
  rescue.saved = saved_;
  rescue.tty_fd = fd_;
  Reclaim();
}

RawMode::~RawMode() {
  if (!ok_) return;
  Release();
  rescue.tty_fd = -1;
}

void RawMode::Release() {
  if (ok_) ::tcsetattr(fd_, TCSADRAIN, &saved_);
}

void RawMode::Reclaim() {
  if (!ok_) return;
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd_, TCSADRAIN, &raw);
}

SignalWatch::SignalWatch(int out_fd) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    read_fd_ = fds[0];
    rescue.pipe_fd = fds[1];
  }
  rescue.out_fd = out_fd;
  for (int sig : kPipedSignals) {
    // A hang-up ignored by whoever started the program (nohup) stays
    // ignored: the end of the terminal's input still ends the program.
    struct sigaction was {};
    if (sig == SIGHUP && ::sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN &&
        (was.sa_flags & SA_SIGINFO) == 0) {
      continue;
    }
    saved_.emplace_back(sig, Install(sig, OnPipedSignal, SA_RESTART));
  }
  for (int sig : kCrashSignals) {
    saved_.emplace_back(sig, Install(sig, OnCrashSignal, SA_RESETHAND | SA_NODEFER));
  }
  saved_.emplace_back(SIGPIPE, Install(SIGPIPE, SIG_IGN, 0));
}

SignalWatch::~SignalWatch() {
  rescue.extra_length = 0;
  for (const auto& [sig, old] : saved_) ::sigaction(sig, &old, nullptr);
  rescue.out_fd = -1;
  const int write_fd = rescue.pipe_fd;
  rescue.pipe_fd = -1;
  if (write_fd >= 0) ::close(write_fd);
  if (read_fd_ >= 0) ::close(read_fd_);
}

void SignalWatch::SetCrashResetExtra(std::string_view bytes) {
  // The handler reads the bytes only up to the length, which is set last.
  rescue.extra_length = 0;
  const std::size_t n = std::min(bytes.size(), sizeof rescue.extra - 1);
  std::copy_n(bytes.data(), n, rescue.extra);
  rescue.extra_length = static_cast<sig_atomic_t>(n);
}

std::vector<int> SignalWatch::Take(Polled polled) {
  std::vector<int> signals;
  if (read_fd_ < 0 || (rescue.arrived == 0 && polled == Polled::kNo)) return signals;
  // Cleared first: a signal that comes during the reads sets it again, and
  // its byte is read now or by the next call.
  rescue.arrived = 0;
  unsigned char buf[64];
  for (;;) {
    ssize_t n = ::read(read_fd_, buf, sizeof buf);
    if (n <= 0) break;
    signals.insert(signals.end(), buf, buf + n);
  }
  return signals;
}

void SignalWatch::StopSelf() {
  const struct sigaction old = Install(SIGTSTP, SIG_DFL, 0);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &old, nullptr);
}

}  // namespace codavert
