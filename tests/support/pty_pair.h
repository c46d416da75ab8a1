// A pseudo-terminal pair in this process, in the cooked modes a shell
// leaves: the slave side for the code under test, the master side for the
// test that types on it and reads what was written.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace codavert::testing {

struct Pty {
  // A pair of rows x cols.
  explicit Pty(int rows = 25, int cols = 80) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) return;
    ::tcgetattr(slave, &cooked);
    Resize(rows, cols);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  termios Modes() const {
    termios t{};
    ::tcgetattr(slave, &t);
    return t;
  }
  // Sets the window size (no SIGWINCH reaches this process: the pair is
  // not its controlling terminal).
  void Resize(int rows, int cols) const {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master, TIOCSWINSZ, &ws);
  }
  // Types bytes on the terminal's keyboard.
  void Type(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t n = ::write(master, bytes.data(), bytes.size());
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // What was written to the terminal so far: everything that comes until
  // nothing has come for the quiet time.
  std::string Output(std::chrono::milliseconds quiet = std::chrono::milliseconds(100)) const {
    std::string out;
    char buf[4096];
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, static_cast<int>(quiet.count())) > 0) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }

  int master = -1;
  int slave = -1;
  termios cooked{};
};

// Whether two sets of modes agree in the flags and VMIN.
inline bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN];
}

}  // namespace codavert::testing
