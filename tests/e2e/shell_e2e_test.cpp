// The command shell in the real program on a pseudo-terminal: a command's
// output shows with the banner on the row after it, EXIT brings back the
// main screen, and the terminal is in raw mode again with keys decoding.
#include <gtest/gtest.h>
#include <termios.h>

#include <string>
#include <vector>

#include "console/terminal/terminfo.h"
#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

constexpr std::string_view kBanner = " Type \"EXIT\" to return to CODAVERT ";

// The row's text from column 23, as long as the banner.
std::string BannerCells(const PtySession& s, int row) {
  std::string out;
  for (int col = 23; col < 23 + static_cast<int>(kBanner.size()); ++col) {
    out += s.Cell(row, col).glyph.empty() ? " " : s.Cell(row, col).glyph;
  }
  return out;
}

// The row's text with its trailing spaces cut.
std::string Trimmed(const PtySession& s, int row) {
  std::string t = s.RowText(row);
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

TEST(ShellE2eTest, OutputBannerExitAndKeysAfterwards) {
  LaunchOptions options;
  options.answer_queries = true;  // the cursor report after a command
  PtySession s(options);
  ASSERT_EQ(StartToMainScreen(s), "");

  const std::string prompt = s.workdir().string() + ">";
  s.Send("R");
  ASSERT_TRUE(s.WaitFor([&] { return Trimmed(s, 3) == prompt && BannerCells(s, 1) == kBanner; }))
      << s.Dump();

  s.Send("echo hello");
  s.Send("\r");
  ASSERT_TRUE(s.WaitFor([&] { return Trimmed(s, 7) == prompt; })) << s.Dump();
  EXPECT_EQ(Trimmed(s, 3), prompt + "echo hello");
  EXPECT_EQ(Trimmed(s, 4), "hello");
  EXPECT_EQ(BannerCells(s, 5), kBanner);
  EXPECT_EQ(s.CursorRow(), 7);
  EXPECT_EQ(s.CursorCol(), static_cast<int>(prompt.size()) + 1);
  // Raw mode again while the program waits at the prompt.
  EXPECT_EQ(s.CurrentModes().c_lflag & (ICANON | ECHO), 0u);

  std::vector<std::string> keys = {" ", "R"};
  s.Send("EXIT\r");
  for (char ch : std::string("EXIT\r")) keys.emplace_back(1, ch);
  EXPECT_EQ(WaitForScreen(s, ScriptedScreen(keys)), "");

  s.Send("n");
  keys.emplace_back("n");
  EXPECT_EQ(WaitForScreen(s, ScriptedScreen(keys)), "");
}

// The emulator's default colours stand for a terminal whose own defaults
// are anything (stock xterm: black on white): a command's plain output, and
// the rows it scrolls in, must stand in the shell screen's 7 on 0, not in
// the terminal's defaults; the banner after it is the program's 15 on 4.
TEST(ShellE2eTest, CommandOutputStandsInTheShellScreensColours) {
  LaunchOptions options;
  options.answer_queries = true;
  PtySession s(options);
  ASSERT_EQ(StartToMainScreen(s), "");
  const std::string prompt = s.workdir().string() + ">";
  s.Send("R");
  ASSERT_TRUE(s.WaitFor([&] { return Trimmed(s, 3) == prompt; })) << s.Dump();

  // 40 lines: the output scrolls rows 1..24; the banner follows on row 24.
  s.Send("seq 40\r");
  ASSERT_TRUE(s.WaitFor([&] { return Trimmed(s, 24) == prompt; })) << s.Dump();
  ASSERT_EQ(Trimmed(s, 21), "40") << s.Dump();
  const TermColor white = ExpectedFg(7, Palette::kAnsi16);
  const TermColor black = ExpectedBg(0, Palette::kAnsi16);
  for (int row = 1; row <= 21; ++row) {
    for (int col : {1, 2, 40, 80}) {
      SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(col));
      const TermCell cell = s.Cell(row, col);
      EXPECT_EQ(Describe(cell.fg), Describe(white));
      EXPECT_EQ(Describe(cell.bg), Describe(black));
    }
  }
  EXPECT_EQ(BannerCells(s, 22), kBanner);
  EXPECT_EQ(Describe(s.Cell(22, 23).fg), Describe(ExpectedFg(15, Palette::kAnsi16)));
  EXPECT_EQ(Describe(s.Cell(22, 23).bg), Describe(ExpectedBg(4, Palette::kAnsi16)));
}

// Every mode a full-screen command may leave set when it ends badly.
constexpr std::string_view kSetEveryMode =
    "printf '"
    "\\033[?1049h"                                      // alternate screen
    "\\033[5;10r\\033[?6h"                              // scroll region, origin mode
    "\\033[?5h\\033[4h\\033[?7l"                        // reverse video, insert, no wrap
    "\\033(0\\033)0\\016"                               // line drawing in G0 and G1
    "\\033[?1h\\033="                                   // cursor keys, keypad
    "\\033[?2004h\\033[?1000h\\033[?1002h\\033[?1003h"  // paste, mouse
    "\\033[?1006h\\033[?1004h"                          // SGR mouse, focus
    "\\033[4 q\\033[?25l\\033[7m"                       // cursor shape, hidden, reverse
    "'\n";

TEST(ShellE2eTest, ACommandsModesArePutBackWhenTheProgramTakesTheTerminalBack) {
  LaunchOptions options;
  options.answer_queries = true;
  options.files = {{"modes.sh", std::string(kSetEveryMode)}};
  PtySession s(options);
  ASSERT_EQ(StartToMainScreen(s), "");
  const std::string prompt = s.workdir().string() + ">";
  s.Send("R");
  ASSERT_TRUE(s.WaitFor([&] { return Trimmed(s, 3) == prompt; })) << s.Dump();
  s.WaitQuiet();
  // The cursor's shape comes back as the entry's own reset sets it.
  const RenderCaps caps = LoadTerminalEntry(options.term, {}).caps;
  if (const auto se = caps.mode_resets.find("Se"); se != caps.mode_resets.end()) {
    s.Inject(se->second);
  }
  const std::string before = s.ModesText();

  s.Send("sh modes.sh\r");
  // The next prompt, two rows below the banner, wherever the command left
  // the cursor.
  int prompt_row = 0;
  ASSERT_TRUE(s.WaitFor([&] {
    for (int row = 4; row <= kRows; ++row) {
      if (Trimmed(s, row) == prompt) prompt_row = row;
    }
    return prompt_row != 0;
  })) << s.Dump();
  s.WaitQuiet();
  EXPECT_EQ(s.ModesText(), before);
  EXPECT_FALSE(s.AltScreen());
  EXPECT_EQ(BannerCells(s, prompt_row - 2), kBanner) << s.Dump();

  // Plain characters and replacing writes again.
  s.Inject("\x1b[25;1Hqab\x1b[25;2HX");
  EXPECT_EQ(s.RowText(25).substr(0, 4), "qXb ");
}

}  // namespace
}  // namespace codavert::e2e
