// The terminal console put together on a pseudo-terminal pair in this
// process: what goes out at the start and the end, a key read that sends
// the screen first, and the bell with the screen as it is.
#include "console/terminal/terminal_console.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pty_pair.h"

namespace codavert {
namespace {

using testing::Pty;
using testing::SameModes;

TerminalSettings Xterm() {
  return {.term = "xterm-256color", .codeset = "UTF-8", .mouse = false};
}

TEST(TerminalConsoleTest, TheFirstFrameIsTheProgramsOwnAndTheEndGivesTheTerminalBack) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  {
    TerminalConsole con({.in = pty.slave, .out = pty.slave}, Xterm());
    // Only the keyboard query before the program draws anything.
    EXPECT_EQ(pty.Output(), kInputQueries);
    con.Locate(2, 3);
    con.PutText("Hello");
    pty.Type("k");
    EXPECT_EQ(con.ReadKey(), "k");
    const std::string frame = pty.Output();
    EXPECT_TRUE(frame.starts_with("\x1b[?2026h\x1b[r\x1b[0m\x1b[H\x1b[2J")) << frame;
    EXPECT_NE(frame.find("Hello"), std::string::npos) << frame;
    con.PutText("!");
    con.Beep();
    EXPECT_TRUE(pty.Output().ends_with("!\x1b[?2026l\a"));
  }
  EXPECT_TRUE(SameModes(pty.Modes(), pty.cooked));
  EXPECT_TRUE(pty.Output().ends_with("\x1b[?25h"));
}

TEST(TerminalConsoleTest, IsRefusedWhereItsDescriptorsAreNoTerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_THROW(TerminalConsole({.in = fds[0], .out = fds[1]}, Xterm()), TerminalUnavailable);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace codavert
