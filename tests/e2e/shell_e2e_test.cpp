// The command shell in the real program on a pseudo-terminal: a command's
// output shows with the banner on the row after it, EXIT brings back the
// main screen, and the terminal is in raw mode again with keys decoding.
#include <gtest/gtest.h>
#include <termios.h>

#include <filesystem>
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

// From the start screen, a key to the main screen and R: the prompt the
// shell shows on row 3, or "" when the start screen or the prompt did not
// come.
std::string OpenShell(PtySession& s) {
  if (!WaitForStartScreen(s)) return "";
  s.Send(" ");
  const std::string prompt = s.workdir().string() + ">";
  s.Send("R");
  if (!s.WaitFor([&] { return Trimmed(s, 3) == prompt; })) return "";
  return prompt;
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

// A command line goes to the interpreter in the locale's character set, as
// typed: the bytes a command sees are the locale's for the characters the
// line shows (from Python's codecs: 'é½☺ü'.encode('utf-8'), 'é½ü' in
// Latin-1), never their CP437 codes; a character the set lacks (☺ in
// Latin-1, typed as Ctrl+A) leaves the line unrun, saying so.
TEST(ShellE2eTest, ACommandLineReachesTheInterpreterInTheLocalesCharacterSet) {
  struct Case {
    const char* lang;
    std::string typed;   // after "printf %s " and before " | od -An -tx1"
    std::string output;  // the row after the line
  };
  const Case cases[] = {
      {"C.UTF-8", "\xc3\xa9\xc2\xbd\xe2\x98\xba\xc3\xbc", " c3 a9 c2 bd e2 98 ba c3 bc"},
      // Not installed: the character set is the name's.
      {"xx_YY.ISO-8859-1", "\xe9\xbd\xfc", " e9 bd fc"},
      {"xx_YY.ISO-8859-1", "\x01", "The character set ISO-8859-1 has no "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang + (" " + c.output));
    LaunchOptions options;
    options.answer_queries = true;
    options.env = {{"LANG", c.lang}};
    PtySession s(options);
    const std::string prompt = OpenShell(s);
    ASSERT_FALSE(prompt.empty()) << s.Dump();
    s.Send("printf %s " + c.typed + " | od -An -tx1\r");
    EXPECT_TRUE(s.WaitFor([&] { return s.RowText(4).starts_with(c.output); })) << s.Dump();
    EXPECT_TRUE(s.WaitFor([&] { return Trimmed(s, 7) == prompt; })) << s.Dump();
  }
}

// With another PC page chosen, a typed character is shown on the command
// line as typed and reaches the interpreter as typed: д (U+0434, code 0xA4
// of 866, where 437 has ñ) is 'д'.encode('utf-8') == b'\xd0\xb4' in Python.
TEST(ShellE2eTest, ACommandLineTypedOnAnotherPageReachesTheInterpreterAsTyped) {
  LaunchOptions options;
  options.answer_queries = true;
  options.args = {"--codepage=866"};
  PtySession s(options);
  const std::string prompt = OpenShell(s);
  ASSERT_FALSE(prompt.empty()) << s.Dump();
  s.Send("printf %s \xd0\xb4");
  EXPECT_TRUE(s.WaitFor([&] { return Trimmed(s, 3) == prompt + "printf %s \xd0\xb4"; }))
      << s.Dump();
  s.Send(" | od -An -tx1\r");
  EXPECT_TRUE(s.WaitFor([&] { return s.RowText(4).starts_with(" d0 b4"); })) << s.Dump();
  EXPECT_TRUE(s.WaitFor([&] { return Trimmed(s, 7) == prompt; })) << s.Dump();
}

// A glyph typed or pasted stays a character of the line, on every page:
// ♪ (code 13) is not Enter, so a pasted line with it in runs nothing until
// Enter and then as a whole; ◙ (code 10) is no line break, so one command
// runs; the glyphs of the codes the screen acts on reach the interpreter as
// themselves ('A◙B•○'.encode('utf-8') in Python), not as control bytes.
TEST(ShellE2eTest, AGlyphTypedOrPastedStaysACharacterOfTheLine) {
  for (const char* page : {"437", "866"}) {
    SCOPED_TRACE(page);
    LaunchOptions options;
    options.answer_queries = true;
    options.args = {std::string("--codepage=") + page};
    PtySession s(options);
    std::filesystem::create_directories(s.workdir() / "victim" / "keep");
    const std::string prompt = OpenShell(s);
    ASSERT_FALSE(prompt.empty()) << s.Dump();

    const std::string pasted = "rm -r victim\xe2\x99\xaa/keep/nothing-here";
    s.Send(pasted);
    ASSERT_TRUE(s.WaitFor([&] { return Trimmed(s, 3) == prompt + pasted; })) << s.Dump();
    EXPECT_TRUE(std::filesystem::exists(s.workdir() / "victim" / "keep"));
    // rm's complaint goes to standard error, apart from the screen.
    s.Send("\r");
    ASSERT_TRUE(s.WaitFor([&] { return Trimmed(s, 6) == prompt; })) << s.Dump();
    EXPECT_TRUE(std::filesystem::exists(s.workdir() / "victim" / "keep"));

    s.Send("echo A\xe2\x97\x99touch x\r");
    ASSERT_TRUE(s.WaitFor([&] { return Trimmed(s, 10) == prompt; })) << s.Dump();
    EXPECT_EQ(Trimmed(s, 6), prompt + "echo A\xe2\x97\x99touch x");
    EXPECT_EQ(Trimmed(s, 7), "A\xe2\x97\x99touch x");
    EXPECT_FALSE(std::filesystem::exists(s.workdir() / "x"));

    s.Send(
        "printf %s A\xe2\x97\x99"
        "B\xe2\x80\xa2\xe2\x97\x8b | od -An -tx1\r");
    EXPECT_TRUE(s.WaitFor([&] {
      return s.RowText(11).starts_with(" 41 e2 97 99 42 e2 80 a2 e2 97 8b");
    })) << s.Dump();
  }
}

// In a single-byte locale a directory's name is in its set: dé made there
// (Latin-1's e9) shows in the prompt as dé, not as the escape of a byte
// that is no UTF-8.
TEST(ShellE2eTest, ThePromptReadsTheDirectoryInTheLocalesCharacterSet) {
  LaunchOptions options;
  options.answer_queries = true;
  options.utf8 = false;
  options.env = {{"LANG", "xx_YY.ISO-8859-1"}};
  PtySession s(options);
  const std::string prompt = OpenShell(s);
  ASSERT_FALSE(prompt.empty()) << s.Dump();
  s.Send("mkdir d\xe9; cd d\xe9\r");
  EXPECT_TRUE(s.WaitFor([&] { return Trimmed(s, 6) == s.workdir().string() + "/d\xc3\xa9>"; }))
      << s.Dump();
}

// The row whose text, trailing spaces cut, is the text, from the bottom up;
// 0 when none is.
int RowOf(const PtySession& s, std::string_view text) {
  for (int row = kRows; row >= 1; --row) {
    if (Trimmed(s, row) == text) return row;
  }
  return 0;
}

// A command that a signal stops never leaves the program waiting for it:
// it goes on, its output shows, and the shell's next prompt and EXIT work.
// One that lost the terminal's foreground and stops on reading it gets the
// foreground back and reads what is typed; bash's suspend goes back to bash.
TEST(ShellE2eTest, AStoppedCommandGoesOnAndNeverHangsTheProgram) {
  // What is awaited (seen so many times on the screen or standard error,
  // where bash writes its prompt; none: a quiet while), then typed.
  struct Step {
    std::string seen;
    int times;
    std::string keys;
  };
  struct Case {
    const char* name;
    std::string line;  // typed at the prompt, Enter after it
    std::vector<Step> steps;
  };
  // The foreground given to the program's own group (the interpreter's
  // parent), then a read of the terminal: SIGTTIN. In a file, as the line
  // takes 40 characters at most; sourced, so that the interpreter itself
  // reads.
  const std::string give_away =
      "python3 -c 'import os,sys; os.tcsetpgrp(0, os.getpgid(int(sys.argv[1])))' $PPID\n"
      "read x; echo \"got $x\"\n";
  const Case cases[] = {
      {"SIGSTOP", "kill -STOP $$; echo resumed", {{"resumed", 1, ""}}},
      {"SIGTTIN", "kill -TTIN $$; echo resumed", {{"resumed", 1, ""}}},
      {"SIGTTOU", "kill -TTOU 0; echo resumed", {{"resumed", 1, ""}}},
      {"a read from the background", ". ./away.sh", {{"", 0, "hello\r"}, {"got hello", 1, ""}}},
      {"bash's suspend",
       "",
       {{"$ ", 1, "suspend\r"}, {"$ ", 2, "echo resumed; exit\r"}, {"resumed", 1, ""}}},
  };
  // How often a text occurs in another.
  const auto count = [](std::string_view text, std::string_view part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
      ++n;
    }
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchOptions options;
    options.answer_queries = true;
    options.env = {{"SHELL", "/bin/bash"}};
    // HOME is the working directory: bash's prompt is "$ ".
    options.files = {{"away.sh", give_away}, {".bashrc", "PS1='$ '\n"}};
    PtySession s(options);
    ASSERT_EQ(StartToMainScreen(s), "");
    const std::string prompt = s.workdir().string() + ">";
    s.Send("R");
    ASSERT_TRUE(s.WaitFor([&] { return Trimmed(s, 3) == prompt; })) << s.Dump();
    s.Send(c.line + "\r");
    for (const Step& step : c.steps) {
      if (step.seen.empty()) {
        s.WaitQuiet();
      } else {
        ASSERT_TRUE(s.WaitFor([&] {
          return count(s.ScreenText() + s.errors(), step.seen) >= step.times;
        })) << "awaiting '"
            << step.seen << "'\n"
            << s.Dump();
      }
      s.Send(step.keys);
    }
    ASSERT_TRUE(s.WaitFor([&] { return RowOf(s, prompt) > 3; })) << s.Dump();
    s.Send("EXIT\r");
    EXPECT_TRUE(s.WaitFor([&] { return s.RowText(1).find("HeLp") != std::string::npos; }))
        << s.Dump();
    EXPECT_EQ(s.CurrentModes().c_lflag & (ICANON | ECHO), 0u);
  }
}

}  // namespace
}  // namespace codavert::e2e
