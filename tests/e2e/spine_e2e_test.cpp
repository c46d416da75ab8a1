// The real program on a pseudo-terminal: start screen, main screen, Next and
// Quit cell for cell against what the program draws on the scripted console;
// the colours on terminals of 16, 8 and direct colours; real key sequences
// and raw-mode keys decoded right; the terminal given back as it was after
// Quit, an error exit and signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "tests/support/terminal_harness.h"
#include "tests/support/test_terminfo.h"

namespace codavert::e2e {
namespace {

TEST(SpineE2eTest, StartScreenMainScreenNextAndQuit) {
  PtySession s;
  ASSERT_TRUE(WaitForStartScreen(s)) << s.Dump();
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({})), "");

  s.Send(" ");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" "})), "");
  EXPECT_EQ(ClockFieldProblems(s), "") << s.Dump();

  s.Send("N");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "N"})), "");

  s.Send("Q");
  auto st = s.WaitExit();
  ASSERT_TRUE(st) << "still running after Q\n" << s.Dump();
  EXPECT_TRUE(st->exited() && st->code() == 0) << Describe(*st);
  // The exit screen stays; the cursor is the shell's again, below it.
  EXPECT_EQ(ScreenDifferences(s, ScriptedScreen({" ", "N", "Q"}), {.cursor = false}), "")
      << s.Dump();
  EXPECT_GE(s.CursorRow(), 3) << s.Dump();
  EXPECT_EQ(LeftChanged(s), "") << s.Dump();
}

TEST(SpineE2eTest, TheFirstFrameIsTheStartScreen) {
  // No blank frame of its own goes before it: the start screen's frame
  // clears the terminal itself.
  PtySession s;
  ASSERT_TRUE(WaitForStartScreen(s)) << s.Dump();
  const std::string& out = s.output();
  const std::size_t first_end = out.find("\x1b[?2026l");
  ASSERT_NE(first_end, std::string::npos);
  const std::string first = out.substr(0, first_end);
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(first.find("CODAVERT - Conversion Utility"), std::string::npos);
}

TEST(SpineE2eTest, MainScreenColoursOnEachKindOfTerminal) {
  testing::TestTerminfo made_up;
  struct Case {
    const char* name;
    const char* term;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    Palette palette;
  };
  const Case cases[] = {
      {"16 colours", "xterm-256color", {}, Palette::kAnsi16},
      {"direct colours", "xterm-256color", {{"COLORTERM", "truecolor"}}, Palette::kVga},
      {"direct colours from terminfo's RGB", "t-rgb", {}, Palette::kVga},
      {"direct colours from a -direct entry", "t-direct", {}, Palette::kVga},
      {"8 colours, xterm", "xterm", {}, Palette::kAnsi8},
      {"8 colours, Linux console", "linux", {}, Palette::kAnsi8},
      {"NO_COLOR", "xterm-256color", {{"NO_COLOR", "1"}}, Palette::kNone},
      {"NO_COLOR over direct colours",
       "xterm-256color",
       {{"NO_COLOR", "yes"}, {"COLORTERM", "truecolor"}},
       Palette::kNone},
      {"NO_COLOR empty", "xterm-256color", {{"NO_COLOR", ""}}, Palette::kAnsi16},
  };
  const Screen main_screen = ScriptedScreen({" "});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchOptions o;
    o.term = c.term;
    o.env = c.env;
    o.env.emplace_back("TERMINFO", made_up.dir().string());
    PtySession s(o);
    ASSERT_TRUE(WaitForStartScreen(s)) << s.Dump();
    s.Send(" ");
    EXPECT_EQ(WaitForScreen(s, main_screen, {.palette = c.palette}), "");
  }
}

// The underlined glyphs of a row, in order.
std::string UnderlinedOn(const PtySession& s, int row) {
  std::string out;
  for (int col = 1; col <= kCols; ++col) {
    if (s.Cell(row, col).underline) out += s.Cell(row, col).glyph;
  }
  return out;
}

// Under NO_COLOR the command letters, red in colour, are underlined, and
// nothing else is; dimmed while an entry field is open, they are plain, and
// underlined again after it; a screen's key line marks its keys the same way.
TEST(SpineE2eTest, UnderNoColorTheCommandLettersAreUnderlined) {
  LaunchOptions o;
  o.env = {{"NO_COLOR", "1"}};
  PtySession s(o);
  ASSERT_EQ(StartToMainScreen(s, {.palette = Palette::kNone}), "");
  EXPECT_EQ(UnderlinedOn(s, 1), "LDHBECMTQ");
  EXPECT_EQ(UnderlinedOn(s, kRows), "XINPFR");
  for (int row = 2; row < kRows; ++row) EXPECT_EQ(UnderlinedOn(s, row), "") << row;
  s.Send("D");
  EXPECT_TRUE(s.WaitFor([&] { return UnderlinedOn(s, 1).empty(); })) << s.Dump();
  EXPECT_EQ(UnderlinedOn(s, kRows), "");
  s.Send("65\r");
  EXPECT_TRUE(s.WaitFor([&] { return UnderlinedOn(s, 1) == "LDHBECMTQ"; })) << s.Dump();
  s.Send("X");
  EXPECT_TRUE(s.WaitFor([&] { return UnderlinedOn(s, 1) == "ESC"; })) << s.Dump();
}

// Keys of the main loop that are no command: each redraws the main screen
// and changes nothing. Each is followed by N, so the screen shows the next
// code only once the key was read as one key: read as its separate bytes,
// the final letter of most of them is a command (D, B, P, x, n).
TEST(SpineE2eTest, KeySequencesAreDecodedAsOneKey) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string key;
    bool pause_after = false;  // let a lone Esc stand alone
  };
  const std::vector<Case> cases = {
      {"Left, CSI form", "\x1b[D", key::Extended(scan::kLeft)},
      {"Down, SS3 form", "\x1bOB", key::Extended(scan::kDown)},
      {"F1", "\x1bOP", key::Extended(scan::kF1)},
      {"Alt+X", "\x1bx", key::Extended(45)},
      {"Alt+N", "\x1bn", key::Extended(49)},
      {"lone Esc", "\x1b", std::string(key::kEsc), true},
  };
  PtySession s;
  ASSERT_EQ(StartToMainScreen(s), "");
  std::vector<std::string> keys = {" "};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Send(c.bytes);
    if (c.pause_after) s.Pump(300ms);
    s.Send("n");
    keys.push_back(c.key);
    keys.push_back("n");
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen(keys)), "");
  }
  EXPECT_TRUE(s.Running());
}

// The Character command takes the next key's own code, so it shows what
// each key arrives as: UTF-8 characters as their CP437 code, and in raw
// mode every control byte as itself — no signal from Ctrl+C, Ctrl+Z or
// Ctrl+\, no flow control, no CR-to-LF.
TEST(SpineE2eTest, RawKeysReachTheProgramAsTheirCodes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string key;
    bool pause_after = false;
  };
  const std::vector<Case> cases = {
      {"é", "\u00e9", "\x82"},
      {"£", "\u00a3", "\x9c"},
      {"½", "\u00bd", "\xab"},
      {"Backspace (DEL from the terminal)", "\x7f", "\x08"},
      {"Ctrl+H (^H)", "\x08", "\x08"},
      {"Ctrl+A", "\x01", "\x01"},
      {"Ctrl+C", "\x03", "\x03"},
      {"Ctrl+Z", "\x1a", "\x1a"},
      {"Ctrl+\\", "\x1c", "\x1c"},
      {"Ctrl+S", "\x13", "\x13"},
      {"Ctrl+Q", "\x11", "\x11"},
      {"Enter", "\r", "\r"},
      {"Tab", "\t", "\t"},
      {"Esc", "\x1b", "\x1b", true},
      {"F1 ignored, then A", "\x1bOPA", "A"},
  };
  PtySession s;
  ASSERT_EQ(StartToMainScreen(s), "");
  std::vector<std::string> keys = {" "};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Send("c");
    s.Send(c.bytes);
    if (c.pause_after) s.Pump(300ms);
    keys.push_back("c");
    if (c.key == "A") keys.push_back(key::Extended(scan::kF1));
    keys.push_back(c.key);
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen(keys)), "");
  }
  EXPECT_TRUE(s.Running());
}

TEST(SpineE2eTest, TerminalRepliesOnTheMainScreenAreNoKeys) {
  // Strings a terminal sends (a colour reply, a title report, a setting
  // reply, an application string) hold command letters, and one is split
  // over two writes: none of them acts, and the next key does.
  const std::string replies[] = {
      "\x1b]11;rgb:0000/0000/0000\a", "\x1b]l rnq title\x1b\\", "\x1bP1$r0;1m\x1b\\",
      "\x1b_Gi=31;hello\x1b\\",       "\x1b^private\x1b\\",
  };
  PtySession s;
  ASSERT_EQ(StartToMainScreen(s), "");
  for (const std::string& reply : replies) s.Send(reply);
  s.Send("\x1b]10;rgb:ff");
  s.Pump(10ms);
  s.Send("ff/ffff/ffff\a");
  s.Send("N");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", "N"})), "");
  EXPECT_TRUE(s.Running());
}

TEST(SpineE2eTest, SignalsFromOutsideGiveTheTerminalBack) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    PtySession s;
    ASSERT_EQ(StartToMainScreen(s), "");
    s.SendSignal(sig);
    auto st = s.WaitExit();
    ASSERT_TRUE(st) << "still running after signal " << sig << "\n" << s.Dump();
    EXPECT_EQ(LeftChanged(s), "") << Describe(*st) << "\n" << s.Dump();
  }
}

// A window smaller than 80 x 25 gets a message naming both sizes; growing
// it starts the program, Q leaves.
TEST(SpineE2eTest, TooSmallWindowWaitsForResizeOrQ) {
  auto names_sizes = [](PtySession& s, std::string_view there) {
    const std::string text = s.ScreenText();
    return text.find("80") != std::string::npos && text.find("25") != std::string::npos &&
           text.find(there) != std::string::npos;
  };
  {
    LaunchOptions o;
    o.rows = 24;
    PtySession s(o);
    ASSERT_TRUE(s.WaitFor([&] { return names_sizes(s, "24"); })) << s.Dump();
    s.Resize(25, 80);
    EXPECT_EQ(WaitForScreen(s, ScriptedScreen({})), "");
  }
  {
    LaunchOptions o;
    o.cols = 79;
    PtySession s(o);
    ASSERT_TRUE(s.WaitFor([&] { return names_sizes(s, "79"); })) << s.Dump();
    s.Send("q");
    auto st = s.WaitExit();
    ASSERT_TRUE(st) << "still running after Q\n" << s.Dump();
    EXPECT_EQ(LeftChanged(s), "") << Describe(*st) << "\n" << s.Dump();
  }
}

TEST(SpineE2eTest, AValueFileThatCannotBeReadEndsThroughTheErrorBoxWithStatus1) {
  // After the exit screen, one line on standard error names the file, the
  // error and where the file was looked for.
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // the data directory's ascii.val; none: missing
    std::string error;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "error 53, file not found"},
      {"empty", "", "error 62, input past end of file"},
      {"a field too long", std::string(40000, '7'), "error 7, out of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("codavert-e2e-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    if (c.bytes) std::ofstream(data / "ascii.val", std::ios::binary) << *c.bytes;
    LaunchOptions o;
    o.env.emplace_back("CODAVERT_DATADIR", data.string());
    PtySession s(o);
    ASSERT_TRUE(s.WaitFor([&] {
      return s.RowText(18).find("Press any key to Continue...") != std::string::npos;
    })) << s.Dump();
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen({}, data.string())), "");
    EXPECT_EQ(s.errors(), "") << "standard error before the end";

    s.Send(" ");
    auto st = s.WaitExit();
    ASSERT_TRUE(st) << "still running after the error box\n" << s.Dump();
    EXPECT_TRUE(st->exited() && st->code() == 1) << Describe(*st);
    EXPECT_EQ(ScreenDifferences(s, ScriptedScreen({" "}, data.string()), {.cursor = false}), "")
        << s.Dump();
    EXPECT_EQ(LeftChanged(s), "") << Describe(*st) << "\n" << s.Dump();

    const std::string here = (s.workdir() / "ascii.val").string();
    const std::string there = (data / "ascii.val").string();
    std::string line = "codavert: ascii.val: " + c.error;
    if (c.bytes) line += ", reading " + there;
    line += "; looked for in " + here + ", then " + there;
    if (!c.bytes) {
      line +=
          "; CODAVERT_DATADIR sets the data directory (make run sets it to the source tree's data)";
    }
    line += "\n";
    EXPECT_EQ(s.errors(), line);
    std::filesystem::remove_all(data);
  }
}

}  // namespace
}  // namespace codavert::e2e
