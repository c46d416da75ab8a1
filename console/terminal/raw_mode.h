// The terminal device: raw mode for as long as an object holds it, and the
// signals the terminal console reacts to, delivered through a pipe so that
// the handlers themselves do only async-signal-safe work.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>
#include <utility>
#include <vector>

namespace codavert {

// Raw mode on a terminal: no echo, no line editing, no signal keys, no flow
// control, no CR-to-LF, no output processing. The modes found at the start
// come back when the object ends, when Release is called, and (through the
// handlers of SignalWatch) on a crash.
class RawMode {
 public:
  // Saves the modes of fd and switches to raw mode; false from ok() when fd
  // is no terminal.
  explicit RawMode(int fd);
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  bool ok() const { return ok_; }
  // Gives the terminal its saved modes back (for another program, a stop).
  void Release();
  // Raw mode again.
  void Reclaim();

 private:
  int fd_;
  bool ok_ = false;
  termios saved_{};
};

// Catches the signals the terminal console handles: SIGTERM, SIGINT, SIGHUP,
// SIGWINCH, SIGTSTP and SIGCONT arrive as bytes on a pipe (SIGHUP only when
// it was not ignored at the start); SIGPIPE is ignored; a crash signal puts the terminal back
// (modes, attributes, cursor) and is raised again. The previous dispositions come back at the end.
class SignalWatch {
 public:
  // Installs the handlers; out_fd is where the crash handler writes the
  // terminal's reset.
  explicit SignalWatch(int out_fd);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The pipe's reading end, to poll.
  int fd() const { return read_fd_; }
  // Bytes the crash handler writes after its reset (the input modes the
  // program turned on, off again); at most 63 bytes, the rest is dropped.
  void SetCrashResetExtra(std::string_view bytes);
  // Whether poll found the pipe readable: then it is read whatever the
  // handlers' mark says (a handler on another thread may not have set it
  // yet).
  enum class Polled : bool { kNo, kReadable };
  // The signals that arrived since the last call, oldest first; the pipe is
  // read only when a handler has marked it written since, or poll found it
  // readable.
  std::vector<int> Take(Polled polled = Polled::kNo);
  // Stops the process the way SIGTSTP does by default; returns once it is
  // continued.
  void StopSelf();

 private:
  int read_fd_ = -1;
  // Each signal handled, with its disposition before.
  std::vector<std::pair<int, struct sigaction>> saved_;
};

}  // namespace codavert
