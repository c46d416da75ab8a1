// The real program on each kind of terminal it supports: the screens cell
// for cell in that terminal's colours (or none), that terminal's own key
// sequences, frames through the line-drawing set where the locale is not
// UTF-8, the refusal of terminals it cannot draw on, and the signals and
// faults a terminal brings: resize, stop and continue, hang-up and the end
// of input, SIGPIPE. After each the terminal is as it was before.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/terminal/renderer.h"
#include "console/terminal/terminfo.h"
#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

// Q ends the program with status 0 and the terminal as it was.
void QuitAndExpectTerminalBack(PtySession& s) {
  s.Send("Q");
  auto st = s.WaitExit();
  ASSERT_TRUE(st) << "still running after Q\n" << s.Dump();
  EXPECT_TRUE(st->exited() && st->code() == 0) << Describe(*st);
  EXPECT_EQ(LeftChanged(s), "") << s.Dump();
}

// Launch options changed by one setting.
template <typename Change>
LaunchOptions With(Change change) {
  LaunchOptions o;
  change(o);
  return o;
}

// One key as a terminal type sends it, and the key text it stands for.
struct KeyBytes {
  const char* name;
  std::string bytes;
  std::string key;
};

TEST(TerminalsE2eTest, EachTerminalTypeShowsTheScreensReadsItsKeysAndIsGivenBack) {
  struct Case {
    const char* term;
    Palette palette;
    std::vector<KeyBytes> keys;
  };
  const std::vector<Case> cases = {
      {"xterm-256color",
       Palette::kAnsi16,
       {{"Home", "\x1bOH", key::Extended(scan::kHome)},
        {"F5", "\x1b[15~", key::Extended(scan::kF1 + 4)}}},
      {"xterm", Palette::kAnsi8, {{"End", "\x1bOF", key::Extended(scan::kEnd)}}},
      {"screen",
       Palette::kAnsi8,
       {{"Home", "\x1b[1~", key::Extended(scan::kHome)},
        {"End", "\x1b[4~", key::Extended(scan::kEnd)}}},
      {"tmux-256color",
       Palette::kAnsi16,
       {{"Del", "\x1b[3~", key::Extended(scan::kDel)},
        {"PgDn", "\x1b[6~", key::Extended(scan::kPgDn)}}},
      {"linux",
       Palette::kAnsi8,
       {{"F1", "\x1b[[A", key::Extended(scan::kF1)},
        {"F5", "\x1b[[E", key::Extended(scan::kF1 + 4)},
        {"Home", "\x1b[1~", key::Extended(scan::kHome)}}},
      {"vt220",
       Palette::kNone,
       {{"Up", "\x1b[A", key::Extended(scan::kUp)}, {"F1", "\x1bOP", key::Extended(scan::kF1)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    LaunchOptions o;
    o.term = c.term;
    PtySession s(o);
    Compare how;
    how.palette = c.palette;
    ASSERT_TRUE(WaitForStartScreen(s)) << s.Dump();
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen({}), how), "");
    s.Send(" ");
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" "}), how), "");
    s.Send("N");
    std::vector<std::string> keys = {" ", "N"};
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen(keys), how), "");
    // The Character command ignores an extended key and takes the next
    // one: read as anything but one key, the sequence's own bytes (ESC
    // first) would be taken instead of the A.
    for (const KeyBytes& k : c.keys) {
      SCOPED_TRACE(k.name);
      s.Send("c");
      s.Send(k.bytes);
      s.Send("A");
      keys.insert(keys.end(), {"c", k.key, "A"});
      ASSERT_EQ(WaitForScreen(s, ScriptedScreen(keys), how), "");
    }
    QuitAndExpectTerminalBack(s);
  }
}

TEST(TerminalsE2eTest, TerminalsItCannotDrawOnAreRefusedBeforeAnythingIsDrawn) {
  struct Case {
    const char* name;
    LaunchOptions options;
  };
  const Case cases[] = {
      {"TERM=dumb", With([](LaunchOptions& o) { o.term = "dumb"; })},
      {"unknown TERM", With([](LaunchOptions& o) { o.term = "no-such-terminal-9"; })},
      {"TERM=vt52, not ANSI", With([](LaunchOptions& o) { o.term = "vt52"; })},
      {"TERM unset", With([](LaunchOptions& o) {
         o.env = {{"TERM", std::nullopt}};
       })},
      {"standard input not a terminal",
       With([](LaunchOptions& o) { o.stdin_not_terminal = true; })},
      {"standard output not a terminal",
       With([](LaunchOptions& o) { o.stdout_not_terminal = true; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s(c.options);
    auto st = s.WaitExit();
    ASSERT_TRUE(st) << "still running\n" << s.Dump();
    EXPECT_TRUE(st->exited() && st->code() == 1) << Describe(*st);
    const std::string& err = s.errors();
    EXPECT_TRUE(!err.empty() && err.back() == '\n' && std::count(err.begin(), err.end(), '\n') == 1)
        << "standard error: " << err;
    EXPECT_EQ(s.output(), "");
    EXPECT_EQ(ModeDifferences(s.initial_modes(), s.CurrentModes()), "");
  }
}

TEST(TerminalsE2eTest, AHostileTerminalTypeIsNamedInVisibleForm) {
  struct Case {
    const char* name;
    std::string term;
    std::string_view shown;  // how the message names it
  };
  const Case cases[] = {
      {"a title-setting string", "\x1b]0;pwned\a", "TERM=\\e]0;pwned\\a"},
      {"a line end and a clear-screen", "x\n\x1b[2J", "TERM=x\\n\\e[2J"},
      {"an 8-bit CSI",
       "\xc2\x9b"
       "2J",
       "TERM=\\xC2\\x9B2J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s(With([&](LaunchOptions& o) { o.term = c.term; }));
    auto st = s.WaitExit();
    ASSERT_TRUE(st) << "still running\n" << s.Dump();
    EXPECT_TRUE(st->exited() && st->code() == 1) << Describe(*st);
    const std::string& err = s.errors();
    EXPECT_NE(err.find(c.shown), std::string::npos) << "standard error: " << err;
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.back(), '\n');
    EXPECT_TRUE(std::all_of(err.begin(), err.end() - 1,
                            [](char ch) {
                              return static_cast<unsigned char>(ch) >= 0x20 &&
                                     static_cast<unsigned char>(ch) < 0x7F;
                            }))
        << "standard error: " << err;
    EXPECT_EQ(s.output(), "");
  }
}

// What libvterm shows for the letters of the DEC line-drawing set the
// renderer sends.
std::string DecGlyph(char ch) {
  static const std::pair<char, std::string_view> kShapes[] = {
      {'j', "┘"}, {'k', "┐"}, {'l', "┌"}, {'m', "└"}, {'n', "┼"}, {'q', "─"},
      {'t', "├"}, {'u', "┤"}, {'v', "┴"}, {'w', "┬"}, {'x', "│"}, {'a', "▒"},
  };
  for (const auto& [letter, glyph] : kShapes) {
    if (letter == ch) return std::string(glyph);
  }
  return std::string(1, ch);
}

TEST(TerminalsE2eTest, WithoutUtf8TheFramesUseTheTerminalsLineDrawingSet) {
  // xterm's set is G0 (ESC ( 0); vt220's entry pads its switches.
  for (const auto& [term, palette] :
       {std::pair{"xterm-256color", Palette::kAnsi16}, std::pair{"vt220", Palette::kNone}}) {
    SCOPED_TRACE(term);
    LaunchOptions o;
    o.term = term;
    o.env = {{"LANG", "C"}};
    PtySession s(o);
    const std::string acsc = LoadTerminalEntry(term).caps.acsc;
    Compare how;
    how.palette = palette;
    how.glyph = [&](std::uint8_t code) {
      const LegacyGlyph g = LegacyGlyphOf(code, acsc);
      return g.alt ? DecGlyph(g.ch) : std::string(1, g.ch);
    };
    ASSERT_EQ(StartToMainScreen(s, how), "");
    // The title box's double-line corner and edge as single lines, its
    // shadow's block as '#', the background's shade from the set.
    EXPECT_EQ(s.Cell(3, 16).glyph, "┌") << s.Dump();
    EXPECT_EQ(s.Cell(3, 17).glyph, "─") << s.Dump();
    EXPECT_EQ(s.Cell(6, 58).glyph, "#") << s.Dump();
    EXPECT_EQ(s.Cell(2, 1).glyph, "▒") << s.Dump();
    s.Send("N");
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "N"}), how), "");
    EXPECT_TRUE(std::none_of(s.output().begin(), s.output().end(),
                             [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }));
    QuitAndExpectTerminalBack(s);
    // Out of the line-drawing set: a letter written next is that letter.
    const int row = s.CursorRow();
    const int col = s.CursorCol();
    s.Inject("q");
    EXPECT_EQ(s.Cell(row, col).glyph, "q") << s.Dump();
  }
}

TEST(TerminalsE2eTest, AResizeRepaintsOrShowsTheTooSmallMessage) {
  PtySession s;
  ASSERT_EQ(StartToMainScreen(s, {}), "");
  s.Resize(24, 80);
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().find("80 x 25") != std::string::npos; }))
      << s.Dump();
  // Grown past the size it needs: the screen comes back at the top left.
  s.Resize(30, 100);
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" "})), "");
  s.Send("N");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "N"})), "");
  QuitAndExpectTerminalBack(s);
}

TEST(TerminalsE2eTest, AStopFromOutsideGivesTheTerminalBackAndContinueRepaintsAll) {
  LaunchOptions o;
  o.job_control = true;
  PtySession s(o);
  ASSERT_EQ(StartToMainScreen(s, {}), "");
  s.SendSignal(SIGTSTP);
  ASSERT_TRUE(s.WaitFor([&] { return s.Stopped(); })) << "not stopped\n" << s.Dump();
  s.WaitQuiet();
  EXPECT_EQ(LeftChanged(s), "") << s.Dump();
  // What a shell writes meanwhile is painted over when the program goes on.
  s.Inject("\x1b[2J\x1b[H[1]+  Stopped    codavert\r\n$ fg\r\n");
  s.SendSignal(SIGCONT);
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" "})), "");
  s.Send("N");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "N"})), "");
  QuitAndExpectTerminalBack(s);
}

TEST(TerminalsE2eTest, SignalsThatDoNotEndTheProgramLeaveItWorking) {
  struct Case {
    const char* name;
    int sig;
  };
  const Case cases[] = {
      {"SIGPIPE", SIGPIPE},
      {"SIGWINCH without a change of size", SIGWINCH},
      {"SIGCONT while running", SIGCONT},
      // No shell could continue it (the harness starts it as a session
      // leader): the terminal is handed over and taken straight back.
      {"SIGTSTP with no job control", SIGTSTP},
  };
  PtySession s;
  ASSERT_EQ(StartToMainScreen(s, {}), "");
  std::vector<std::string> keys = {" "};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.SendSignal(c.sig);
    s.Send("N");
    keys.push_back("N");
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen(keys)), "");
    EXPECT_TRUE(s.Running());
  }
  QuitAndExpectTerminalBack(s);
}

TEST(TerminalsE2eTest, TheTerminalGoingAwayEndsTheProgram) {
  struct Case {
    const char* name;
    LaunchOptions options;
  };
  const Case cases[] = {
      // The hang-up signal comes with the end of the terminal.
      {"hang-up", LaunchOptions{}},
      // Without it, reading the terminal fails.
      {"end of input, hang-up ignored", With([](LaunchOptions& o) {
         o.shell_command = std::string("trap '' HUP; exec ") + CODAVERT_BIN;
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s(c.options);
    ASSERT_EQ(StartToMainScreen(s, {}), "");
    s.CloseTerminal();
    auto st = s.WaitExit();
    ASSERT_TRUE(st) << "still running with its terminal gone";
    EXPECT_TRUE(st->exited() && st->code() == 1) << Describe(*st);
  }
}

}  // namespace
}  // namespace codavert::e2e
