// Terminal input in the real program on a pseudo-terminal: the keyboard
// protocol where the terminal has it (Esc without a wait), the lone ESC's
// wait where it has not, the protocol flag and the mouse reports given back
// on every way out and around the command shell, and the mouse on the
// screens.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

constexpr std::string_view kPushFlag = "\x1b[>1u";
constexpr std::string_view kPopFlag = "\x1b[<u";
constexpr std::string_view kMouseOn = "\x1b[?1000h";
constexpr std::string_view kMouseOff = "\x1b[?1000l";

// A terminal with the keyboard protocol, which answers its queries; the
// lone ESC's wait set far beyond any test's patience.
LaunchOptions ProtocolTerminal() {
  LaunchOptions o;
  o.answer_queries = true;
  o.keyboard_protocol = true;
  o.env.emplace_back("ESCDELAY", "60000");
  return o;
}

// True when the hex chart is on the screen.
bool HexChartShown(const PtySession& s) {
  return s.RowText(3).find("CODAVERT HEX CHART") != std::string::npos;
}

TEST(InputE2eTest, EscLeavesTheChartAtOnceWithTheKeyboardProtocol) {
  PtySession s(ProtocolTerminal());
  ASSERT_EQ(StartToMainScreen(s), "");
  EXPECT_NE(s.output().find(kPushFlag), std::string::npos);
  s.Send("X");
  ASSERT_TRUE(s.WaitFor([&] { return HexChartShown(s); })) << s.Dump();
  // The terminal sends Esc as CSI 27 u: no wait for more, though a lone
  // ESC would wait a minute here.
  s.Send("\x1b[27u");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "X", "\x1b"})), "");
  // Ctrl+H in the protocol's form is code 8 for the Character entry.
  s.Send("C\x1b[104;5u");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "X", "\x1b", "C", "\b"})), "");
  s.Send("Q");
  ASSERT_TRUE(s.WaitExit()) << s.Dump();
  EXPECT_EQ(LeftChanged(s), "") << s.Dump();
}

TEST(InputE2eTest, WithoutTheProtocolTheLoneEscWaitsForEscDelay) {
  LaunchOptions o;
  o.answer_queries = true;  // device attributes, but no keyboard protocol
  o.env.emplace_back("ESCDELAY", "800");
  PtySession s(o);
  ASSERT_EQ(StartToMainScreen(s), "");
  EXPECT_EQ(s.output().find(kPushFlag), std::string::npos);
  s.Send("X");
  ASSERT_TRUE(s.WaitFor([&] { return HexChartShown(s); })) << s.Dump();
  s.Send("\x1b");
  s.Pump(300ms);
  EXPECT_TRUE(HexChartShown(s)) << "Esc acted before ESCDELAY\n" << s.Dump();
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "X", "\x1b"})), "");
}

TEST(InputE2eTest, ATerminalThatAnswersNothingStillStarts) {
  PtySession s;  // answers no query at all
  ASSERT_EQ(StartToMainScreen(s), "");
  EXPECT_EQ(s.output().find(kPushFlag), std::string::npos);
  s.Send("Q");
  ASSERT_TRUE(s.WaitExit()) << s.Dump();
  EXPECT_EQ(LeftChanged(s), "") << s.Dump();
}

TEST(InputE2eTest, AnAnswerThatComesLateStillTurnsTheProtocolOn) {
  LaunchOptions o;  // answers nothing by itself: the test answers, late
  o.env.emplace_back("ESCDELAY", "60000");
  PtySession s(o);
  // The start screen does not wait for the answer.
  ASSERT_TRUE(WaitForStartScreen(s)) << s.Dump();
  EXPECT_EQ(s.output().find(kPushFlag), std::string::npos);
  s.Send("\x1b[?0u\x1b[?62;c");
  ASSERT_TRUE(s.WaitFor([&] { return s.output().find(kPushFlag) != std::string::npos; }))
      << s.Dump();
  s.Send(" X");
  ASSERT_TRUE(s.WaitFor([&] { return HexChartShown(s); })) << s.Dump();
  s.Send("\x1b[27u");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "X", "\x1b"})), "");
  s.Send("Q");
  ASSERT_TRUE(s.WaitExit()) << s.Dump();
  EXPECT_EQ(LeftChanged(s), "") << s.Dump();
}

TEST(InputE2eTest, ASignalBeforeTheTerminalAnswersEndsTheProgramByIt) {
  PtySession s;  // answers nothing
  s.WaitFor([&] { return s.output().find("\x1b[?u") != std::string::npos; });
  s.SendSignal(SIGTERM);
  const auto st = s.WaitExit();
  ASSERT_TRUE(st) << s.Dump();
  EXPECT_TRUE(st->signaled() && st->signal() == SIGTERM) << Describe(*st);
  EXPECT_EQ(s.errors(), "");
  EXPECT_EQ(LeftChanged(s), "") << s.Dump();
}

TEST(InputE2eTest, ASignalAsRawModeIsSetStillGetsTheTerminalBack) {
  // Raised by a preload right after the start sets raw mode: the handlers
  // that put the modes back are in place by then.
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    LaunchOptions o;
    o.env.emplace_back("LD_PRELOAD", SIGNAL_AFTER_RAW_MODE);
    o.env.emplace_back("CODAVERT_TEST_SIGNAL", std::to_string(sig));
    // A sanitizer's runtime is loaded after the preload here.
    o.env.emplace_back("ASAN_OPTIONS", "verify_asan_link_order=0");
    PtySession s(o);
    const auto st = s.WaitExit();
    ASSERT_TRUE(st) << s.Dump();
    EXPECT_TRUE(st->signaled() && st->signal() == sig) << Describe(*st);
    EXPECT_EQ(LeftChanged(s), "") << s.Dump();
  }
}

TEST(InputE2eTest, AMouseReportThatArrivesInPiecesIsOneEvent) {
  // Pieces 200 ms apart, 400 ms in all: longer than the lone ESC's wait,
  // though no gap reaches it. Cut, its final m would open the mnemonic
  // entry; whole, a release does nothing.
  LaunchOptions o;
  o.env.emplace_back("ESCDELAY", "300");
  PtySession s(o);
  ASSERT_EQ(StartToMainScreen(s), "");
  for (std::string_view piece : {"\x1b[<0;40;", "12", "m"}) {
    s.Send(piece);
    s.Pump(200ms);
  }
  s.WaitQuiet();
  EXPECT_EQ(ScreenDifferences(s, ScriptedScreen({" "})), "") << s.Dump();
}

TEST(InputE2eTest, FlagAndMouseAreGivenBackOnSignals) {
  // SIGQUIT is one of the crash signals: the handler gives them back.
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(sig);
    PtySession s(ProtocolTerminal());
    ASSERT_EQ(StartToMainScreen(s), "");
    s.SendSignal(sig);
    ASSERT_TRUE(s.WaitExit()) << s.Dump();
    EXPECT_EQ(LeftChanged(s), "") << s.Dump();
  }
}

TEST(InputE2eTest, FlagAndMouseAreGivenBackAfterAnErrorAndWhileStopped) {
  {
    SCOPED_TRACE("error box over the start screen, then the end");
    LaunchOptions o = ProtocolTerminal();
    o.env.emplace_back("CODAVERT_DATADIR", "/nonexistent-codavert-data");
    PtySession s(o);
    ASSERT_TRUE(s.WaitFor([&] {
      return s.RowText(18).find("Press any key to Continue...") != std::string::npos;
    })) << s.Dump();
    s.Send(" ");
    ASSERT_TRUE(s.WaitExit()) << s.Dump();
    EXPECT_EQ(LeftChanged(s), "") << s.Dump();
  }
  {
    SCOPED_TRACE("stopped, then continued");
    LaunchOptions o = ProtocolTerminal();
    o.job_control = true;
    PtySession s(o);
    ASSERT_EQ(StartToMainScreen(s), "");
    s.SendSignal(SIGTSTP);
    ASSERT_TRUE(s.WaitFor([&] { return s.Stopped(); })) << s.Dump();
    s.WaitQuiet();
    EXPECT_EQ(LeftChanged(s), "") << s.Dump();
    s.SendSignal(SIGCONT);
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" "})), "");
    // Taken back: the flag again, and Esc without a wait.
    EXPECT_NE(s.output().rfind(kPushFlag), std::string::npos);
    EXPECT_GT(s.output().rfind(kPushFlag), s.output().rfind(kPopFlag));
    s.Send("X");
    ASSERT_TRUE(s.WaitFor([&] { return HexChartShown(s); })) << s.Dump();
    s.Send("\x1b[27u");
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "X", "\x1b"})), "");
  }
}

TEST(InputE2eTest, FlagAndMouseAreOffWhileAShellCommandRuns) {
  PtySession s(ProtocolTerminal());
  ASSERT_EQ(StartToMainScreen(s), "");
  s.Send("R");
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(3).find('>') != std::string::npos; })) << s.Dump();
  s.Send("echo MA\"\"RK\r");
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().find("MARK") != std::string::npos; }))
      << s.Dump();
  s.WaitQuiet();
  const std::string& o = s.output();
  const std::size_t mark = o.find("MARK");
  // Before the command's output: popped and off; after it: on again.
  for (const auto& [on, off] : {std::pair{kPushFlag, kPopFlag}, std::pair{kMouseOn, kMouseOff}}) {
    const std::size_t last_on = o.rfind(on, mark);
    const std::size_t last_off = o.rfind(off, mark);
    ASSERT_NE(last_off, std::string::npos) << testing::PrintToString(std::string(off));
    EXPECT_GT(last_off, last_on) << testing::PrintToString(std::string(off));
    EXPECT_NE(o.find(on, mark), std::string::npos) << testing::PrintToString(std::string(on));
  }
  s.Send("EXIT\r");
  s.Send("Q");
  ASSERT_TRUE(s.WaitExit()) << s.Dump();
  EXPECT_EQ(LeftChanged(s), "") << s.Dump();
}

TEST(InputE2eTest, MouseReportsAsTheSettingAndTheTerminalAllow) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> env;
    bool mouse;
  };
  const Case cases[] = {
      {{{"CODAVERT_MOUSE", "off"}}, false},
      // GNU screen: no SGR reports, and a lone Esc held back while the mouse
      // is on, so only an explicit setting turns it on.
      {{{"STY", "4242.pts-1.host"}}, false},
      {{{"STY", "4242.pts-1.host"}, {"CODAVERT_MOUSE", "on"}}, true},
      {{{"CODAVERT_MOUSE", ""}}, true},
  };
  for (const Case& c : cases) {
    LaunchOptions o = ProtocolTerminal();
    for (const auto& e : c.env) o.env.push_back(e);
    PtySession s(o);
    ASSERT_EQ(StartToMainScreen(s), "");
    EXPECT_EQ(s.output().find(kMouseOn) != std::string::npos, c.mouse)
        << testing::PrintToString(c.env);
    EXPECT_NE(s.output().find(kPushFlag), std::string::npos);
  }
}

// A left click at row, col as the terminal reports it: press and release.
std::string LeftClick(int row, int col) {
  const std::string at = std::to_string(col) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

TEST(InputE2eTest, ClickingAHexChartCellPicksItsCode) {
  PtySession s;
  ASSERT_EQ(StartToMainScreen(s), "");
  EXPECT_NE(s.output().find(kMouseOn), std::string::npos);
  s.Send("X");
  ASSERT_TRUE(s.WaitFor([&] { return HexChartShown(s); })) << s.Dump();
  s.Send(LeftClick(12, 17));  // A, code 65
  std::vector<std::string> keys = {" ", "X", "\x1b"};
  for (int i = 0; i < 65; ++i) keys.emplace_back("N");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen(keys)), "");
}

TEST(InputE2eTest, ClickingHelpOpensTheHelpAndTheWheelTurnsItsPages) {
  PtySession s;
  ASSERT_EQ(StartToMainScreen(s), "");
  s.Send(LeftClick(1, 4));
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "L"})), "");
  s.Send("\x1b[<65;40;12M");  // the wheel turned down
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "L", "N"})), "");
  s.Send(LeftClick(1, 4));  // ESC on the key line
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "L", "N", "\x1b"})), "");
}

}  // namespace
}  // namespace codavert::e2e
