// Raw mode and the signal handling of the terminal, on a pseudo-terminal:
// the modes come back on every way out, a crash included, and the signals
// the console acts on arrive through the pipe.
#include "console/terminal/raw_mode.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/pty_pair.h"

namespace codavert {
namespace {

using testing::Pty;
using testing::SameModes;

TEST(TtyTest, RawModeLetsEveryKeyThroughAndGivesTheModesBack) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  {
    RawMode raw(pty.slave);
    ASSERT_TRUE(raw.ok());
    termios t = pty.Modes();
    // Ctrl+C, Ctrl+Z, Ctrl+\, Ctrl+S/Q and Enter reach the program as bytes.
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    raw.Release();
    EXPECT_TRUE(SameModes(pty.Modes(), pty.cooked));
    raw.Reclaim();
    EXPECT_FALSE(SameModes(pty.Modes(), pty.cooked));
  }
  EXPECT_TRUE(SameModes(pty.Modes(), pty.cooked));
  // Not a terminal: nothing to take.
  const int null_fd = ::open("/dev/null", O_RDONLY);
  {
    RawMode none(null_fd);
    EXPECT_FALSE(none.ok());
  }
  ::close(null_fd);
}

TEST(TtyTest, SignalsArriveOnThePipeAndTheOldHandlersComeBack) {
  struct sigaction before {};
  ::sigaction(SIGTERM, nullptr, &before);
  {
    SignalWatch watch(-1);
    for (int sig : {SIGWINCH, SIGTERM, SIGHUP, SIGINT}) ::raise(sig);
    // SIGPIPE is ignored while the watch is on.
    ::raise(SIGPIPE);
    EXPECT_EQ(watch.Take(), (std::vector<int>{SIGWINCH, SIGTERM, SIGHUP, SIGINT}));
    EXPECT_TRUE(watch.Take().empty());
  }
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// The pipe's other end, found by the pipe both ends name.
int WritingEndOf(int read_fd) {
  const auto link = [](int fd) {
    char target[64] = {};
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return ::readlink(path.c_str(), target, sizeof target - 1) > 0 ? std::string(target) : "";
  };
  const std::string pipe = link(read_fd);
  for (int fd = 0; fd < 1024; ++fd) {
    if (fd != read_fd && link(fd) == pipe && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY) {
      return fd;
    }
  }
  return -1;
}

// The pipe is read only after a handler wrote to it, or when poll found it
// readable: every key asks for the signals, and a read that finds nothing
// is a system call per key. A byte that no handler wrote (put in here by
// hand, as a handler on another thread leaves it before its mark) waits
// for the next signal or the poll.
TEST(TtyTest, ThePipeIsReadOnlyAfterASignalCame) {
  SignalWatch watch(-1);
  const int write_fd = WritingEndOf(watch.fd());
  ASSERT_GE(write_fd, 0);
  const auto byte = static_cast<unsigned char>(SIGWINCH);
  ASSERT_EQ(::write(write_fd, &byte, 1), 1);
  EXPECT_TRUE(watch.Take().empty());
  ::raise(SIGTERM);
  EXPECT_EQ(watch.Take(), (std::vector<int>{SIGWINCH, SIGTERM}));
  EXPECT_TRUE(watch.Take().empty());
  ASSERT_EQ(::write(write_fd, &byte, 1), 1);
  EXPECT_EQ(watch.Take(SignalWatch::Polled::kReadable), (std::vector<int>{SIGWINCH}));
}

TEST(TtyTest, AHangUpIgnoredAtTheStartStaysIgnored) {
  // As under nohup: the end of the terminal's input ends the program instead.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  ::sigaction(SIGHUP, &ignore, &before);
  {
    SignalWatch watch(-1);
    ::raise(SIGHUP);
    ::raise(SIGWINCH);
    EXPECT_EQ(watch.Take(), (std::vector<int>{SIGWINCH}));
  }
  struct sigaction after {};
  ::sigaction(SIGHUP, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

TEST(TtyTest, ACrashPutsTheTerminalBackBeforeTheProcessDies) {
  for (int sig : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(sig);
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      RawMode raw(pty.slave);
      SignalWatch watch(pty.slave);
      ::raise(sig);
      ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_TRUE(SameModes(pty.Modes(), pty.cooked));
    const std::string out = pty.Output();
    EXPECT_NE(out.find("\x1b[0m"), std::string::npos) << out;
    EXPECT_NE(out.find("\x1b[?25h"), std::string::npos) << out;
    // Out of the line-drawing set, however it was entered.
    EXPECT_NE(out.find("\x0f\x1b(B"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace codavert
