// The input pump on a pseudo-terminal pair in this process: bytes typed on
// the master side come out as keys, a sequence that arrives in pieces stays
// one key, a cursor report is waited for without losing keys, and the
// too-small wait ends only on a resize or Q.
#include "console/terminal/input_pump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "console/base/key_codes.h"
#include "console/terminal/terminal_settings.h"
#include "console/terminal/terminfo.h"
#include "tests/support/pty_pair.h"

namespace codavert {
namespace {

using namespace std::chrono_literals;
using testing::Pty;

// The pump on the pair's slave side, with the session it works with.
struct PumpOnPty {
  explicit PumpOnPty(int esc_wait_ms = kEscWaitMs, int rows = kRows, int cols = kCols)
      : pty(rows, cols),
        entry(LoadTerminalEntry("xterm-256color")),
        session({.in = pty.slave, .out = pty.slave}, entry.caps, false, screen),
        pump(pty.slave, session, entry.keys, "UTF-8", esc_wait_ms) {}

  // Every key the pump has or reads now.
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    pump.ReadReadyInput();
    while (auto k = pump.InputAfterEscWait()) keys.push_back(k->key);
    return keys;
  }

  Pty pty;
  Screen screen;
  TerminalEntry entry;
  TerminalSession session;
  InputPump pump;
};

using Keys = std::vector<std::string>;

TEST(InputPumpTest, TypedBytesComeOutAsKeysAndALoneEscAsTheEscKey) {
  PumpOnPty p;
  p.pty.Type("ab\x1b[A");
  ASSERT_TRUE(p.pump.WaitForInputUpTo(1000));
  EXPECT_EQ(p.Keys(), (Keys{"a", "b", key::Extended(scan::kUp)}));
  p.pty.Type("\x1b");
  ASSERT_TRUE(p.pump.WaitForInputUpTo(1000));
  EXPECT_EQ(p.Keys(), (Keys{std::string(key::kEsc)}));
  EXPECT_FALSE(p.pump.ReadReadyInput());
  EXPECT_EQ(p.pump.DecodedInput(), std::nullopt);
}

TEST(InputPumpTest, ASequenceInPiecesIsOneKeyWhileEachPieceComesWithinTheEscWait) {
  // ESC, [ and A each 200 ms after the one before: 400 ms in all, longer
  // than the 300 ms wait, yet no gap reaches it.
  PumpOnPty p(300);
  std::thread typist([&] {
    for (const char* piece : {"\x1b", "[", "A"}) {
      p.pty.Type(piece);
      std::this_thread::sleep_for(200ms);
    }
  });
  ASSERT_TRUE(p.pump.WaitForInputUpTo(2000));
  std::vector<std::string> keys;
  if (auto k = p.pump.InputAfterEscWait()) keys.push_back(k->key);
  typist.join();
  for (const std::string& k : p.Keys()) keys.push_back(k);
  EXPECT_EQ(keys, (Keys{key::Extended(scan::kUp)}));
}

TEST(InputPumpTest, TheCursorReportWaitTakesTheReportAndKeepsTheKeysAround) {
  PumpOnPty p;
  p.pty.Type("x\x1b[5;7Ry");
  const auto report = p.pump.WaitHalfSecondForCursorReport();
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(*report, (CursorReport{5, 7}));
  EXPECT_EQ(p.Keys(), (Keys{"x", "y"}));
  // Without a report the wait gives up, keeping what came.
  p.pty.Type("z");
  EXPECT_EQ(p.pump.WaitHalfSecondForCursorReport(), std::nullopt);
  EXPECT_EQ(p.Keys(), (Keys{"z"}));
}

TEST(InputPumpTest, TheWaitWithoutLimitEndsOnASignalAndOnTheTerminalsEnd) {
  PumpOnPty p;
  p.pty.Resize(20, 70);
  std::thread resizer([] {
    std::this_thread::sleep_for(100ms);
    ::raise(SIGWINCH);
  });
  EXPECT_FALSE(p.pump.WaitForInputWithoutLimit());
  resizer.join();
  EXPECT_TRUE(p.session.too_small());
  ::close(p.pty.master);
  p.pty.master = -1;
  EXPECT_THROW(p.pump.WaitForInputWithoutLimit(), TerminalGone);
}

TEST(InputPumpTest, TheTooSmallWaitShowsTheMessageAndEndsOnAResizeOrQ) {
  {
    PumpOnPty p(kEscWaitMs, 20, 70);
    std::thread resizer([&] {
      std::this_thread::sleep_for(100ms);
      p.pty.Type("x");  // any other key leaves the wait waiting
      std::this_thread::sleep_for(100ms);
      p.pty.Resize(kRows, kCols);
      ::raise(SIGWINCH);
    });
    p.pump.WaitWhileTooSmall();
    resizer.join();
    EXPECT_FALSE(p.session.too_small());
    EXPECT_NE(p.pty.Output().find("This one is 70 x 20."), std::string::npos);
  }
  {
    PumpOnPty p(kEscWaitMs, 20, 70);
    p.pty.Type("q");
    EXPECT_THROW(p.pump.WaitWhileTooSmall(), QuitRequested);
    EXPECT_EQ(p.session.end(), TerminalSession::End::kTooSmall);
  }
}

}  // namespace
}  // namespace codavert
