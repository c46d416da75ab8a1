// Tests of the command shell on the scripted console: its screen, the command
// line's keys, leaving on EXIT, scrolling at the bottom, and real commands in
// a temporary directory (output, cd, failures, the starting directory made
// current again, no scratch file, a removed directory).
#include "core/command_shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/model/code_pages.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"

namespace codavert {
namespace {

namespace fs = std::filesystem;
using testing::CellsText;
using testing::TempDir;

constexpr std::string_view kBanner = " Type \"EXIT\" to return to CODAVERT ";

// One key for each character.
std::vector<std::string> Keys(std::string_view text) {
  std::vector<std::string> out;
  for (char ch : text) out.emplace_back(1, ch);
  return out;
}

// Types a command line and Enter.
void Type(ScriptedConsole& con, std::string_view line) {
  for (char ch : line) con.Key(std::string(1, ch));
  con.Key("\r");
}

// Runs the shell; true when it returned (EXIT), false when the keys ran out.
bool RunShell(ScriptedConsole& con, Session& st) {
  try {
    CommandShell(con, st);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

// The text of a row with its trailing spaces cut.
std::string Trimmed(const ScriptedConsole& con, int row) {
  std::string s = con.RowText(row);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The row holding the banner at column 23, from the bottom up; 0 if none.
int LastBannerRow(const ScriptedConsole& con) {
  for (int row = 24; row >= 1; --row) {
    if (CellsText(con, row, 23, static_cast<int>(kBanner.size())) == kBanner) return row;
  }
  return 0;
}

// The names in a directory.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

TEST(CommandShell, EntryScreenShowsBannerEmptyRowAndPrompt) {
  TempDir dir;
  ScriptedConsole con;
  Session st;
  con.SetColor(14, 1);
  con.ClearScreen();
  EXPECT_FALSE(RunShell(con, st));

  const std::string prompt = dir.path().string() + ">";
  EXPECT_EQ(Trimmed(con, 1), std::string(22, ' ') + std::string(kBanner.substr(0, 34)));
  EXPECT_EQ(con.screen().At(1, 23).attr, (Attr{15, 4, false}));
  EXPECT_EQ(con.screen().At(1, 57).attr, (Attr{15, 4, false}));
  EXPECT_EQ(con.screen().At(1, 22).attr, (Attr{7, 0, false}));
  EXPECT_EQ(Trimmed(con, 2), "");
  EXPECT_EQ(Trimmed(con, 3), prompt);
  EXPECT_EQ(con.screen().At(3, 1).attr, (Attr{7, 0, false}));
  EXPECT_EQ(con.screen().CursorRow(), 3);
  EXPECT_EQ(con.screen().CursorCol(), static_cast<int>(prompt.size()) + 1);
  EXPECT_TRUE(con.screen().CursorVisible());
  EXPECT_TRUE(con.commands.empty());
}

TEST(CommandShell, OnlyExactlyExitOrLowerCaseExitLeaves) {
  struct Case {
    std::string_view typed;
    bool leaves;
  };
  const Case cases[] = {{"EXIT", true}, {"exit", true}, {"Exit", false}, {"EXIT ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    ScriptedConsole con;
    Session st;
    Type(con, c.typed);
    EXPECT_EQ(RunShell(con, st), c.leaves);
    if (c.leaves) {
      EXPECT_TRUE(con.commands.empty());
    } else {
      EXPECT_EQ(con.commands, std::vector<std::string>{std::string(c.typed)});
      // The next prompt follows the command.
      EXPECT_EQ(LastBannerRow(con), 4);
    }
  }
}

// What a line typed at the first prompt, then Enter, became: the commands
// handed on, the line as it showed before Enter (trailing spaces cut), and
// the beeps.
struct TypedLine {
  std::vector<std::string> commands;
  std::string shown;
  int beeps = 0;
};
TypedLine TypeLine(const std::function<void(ScriptedConsole&)>& type) {
  TempDir dir;
  ScriptedConsole con;
  Session st;
  type(con);
  std::string field;
  const int col = static_cast<int>(dir.path().string().size()) + 2;
  con.Then([&] { field = CellsText(con, 3, col, 40); });
  con.Key("\r");
  RunShell(con, st);
  return {con.commands, field.substr(0, field.find_last_not_of(' ') + 1), con.beeps};
}

TEST(CommandShell, CommandLineTakesKeysAsTyped) {
  struct Case {
    std::vector<std::string> keys;  // before Enter
    std::string command;            // handed to the interpreter
    std::string shown;              // the field's text on the screen
  };
  const Case cases[] = {
      // A 41st key replaces the 40th.
      {Keys(std::string(40, 'a') + "z"), std::string(39, 'a') + "z", std::string(39, 'a') + "z"},
      // Backspace on an empty line leaves it empty.
      {{"\b", "\b", "x"}, "x", "x"},
      {{"a", "b", "\b", "c"}, "ac", "ac"},
      // No change of case; Esc is taken like any character (and handed on
      // as the glyph it shows).
      {{"l", "S", "\x1b"}, "lS←", "lS←"},
      // An extended key is echoed but cannot be part of the command.
      {{"l", key::Extended(scan::kUp), "s"}, "ls", "l Hs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const TypedLine got = TypeLine([&](ScriptedConsole& con) {
      for (const auto& k : c.keys) con.Key(k);
    });
    EXPECT_EQ(got.commands, std::vector<std::string>{c.command});
    EXPECT_EQ(got.shown, c.shown);
  }
}

// A character typed as itself whose code is a control key's (Input::glyph)
// is a character of the line: shown as its glyph, handed on as it shows, and
// never Enter, Backspace, a line break, a tab or a bell.
TEST(CommandShell, AGlyphTypedIsACharacterOfTheLine) {
  struct Case {
    std::string_view before;
    char code;  // typed as its glyph
    std::string_view after;
    std::string shown;  // the line as it shows, and as it is handed on
  };
  const Case cases[] = {
      {"rm -r victim", '\r', "/keep", "rm -r victim♪/keep"},
      {"ab", '\b', "c", "ab◘c"},
      {"echo A", '\n', "touch x", "echo A◙touch x"},
      {"a", '\a', "b", "a•b"},
      {"a", '\t', "b", "a○b"},
      {"a", '\v', "b", "a♂b"},
      {"a", '\f', "b", "a♀b"},
      {"a", '\x1c', "b", "a∟b"},
      {"a", '\x1d', "b", "a↔b"},
      {"a", '\x1e', "b", "a▲b"},
      {"a", '\x1f', "b", "a▼b"},
      {"a", '\x7f', "b", "a⌂b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const TypedLine got = TypeLine([&](ScriptedConsole& con) {
      for (char ch : c.before) con.Key(std::string(1, ch));
      con.Glyph(std::string(1, c.code));
      for (char ch : c.after) con.Key(std::string(1, ch));
    });
    EXPECT_EQ(got.commands, std::vector<std::string>{c.shown});
    EXPECT_EQ(got.shown, c.shown);
    EXPECT_EQ(got.beeps, 0);
  }
}

TEST(CommandShell, PromptAtTheBottomScrollsRowsOneToTwentyFour) {
  TempDir dir;
  ScriptedConsole con;
  Session st;
  // Each command writes three lines, so the prompt soon reaches row 24.
  con.on_command = [&](std::string_view) {
    for (int i = 0; i < 3; ++i) con.PutLine("output");
  };
  con.Then([&] { con.screen().SetCell(25, 1, 'M', Attr{14, 1, false}); });
  for (int i = 0; i < 8; ++i) Type(con, "cmd");
  RunShell(con, st);

  const std::string prompt = dir.path().string() + ">";
  EXPECT_EQ(Trimmed(con, 24), prompt);
  EXPECT_EQ(con.screen().CursorRow(), 24);
  EXPECT_EQ(LastBannerRow(con), 22);
  EXPECT_EQ(Trimmed(con, 21), "output");
  EXPECT_EQ(Trimmed(con, 25), "M");
  EXPECT_EQ(con.screen().At(25, 1).attr, (Attr{14, 1, false}));
}

// The shell with commands run for real, in a temporary directory.
class RealCommands : public ::testing::Test {
 protected:
  RealCommands() { con.run_commands = true; }
  TempDir dir;
  ScriptedConsole con;
  Session st;
};

TEST_F(RealCommands, OutputShowsAndTheBannerFollowsIt) {
  Type(con, "echo hello");
  Type(con, "nosuchcommand-xyz");
  RunShell(con, st);
  EXPECT_EQ(Trimmed(con, 4), "hello");
  EXPECT_EQ(CellsText(con, 5, 23, static_cast<int>(kBanner.size())), kBanner);
  // A failing command is reported by the interpreter, and the shell goes on.
  EXPECT_NE(con.RowText(8).find("not found"), std::string::npos) << con.ScreenText();
  EXPECT_EQ(LastBannerRow(con), 9);
  EXPECT_EQ(Trimmed(con, 11), dir.path().string() + ">");
}

TEST_F(RealCommands, CdHoldsForTheNextCommandsAndExitRestoresTheStart) {
  dir.Write("ascii.mne", "**\n");
  fs::create_directory(dir.path() / "sub");
  Type(con, "cd sub");
  Type(con, "pwd");
  Type(con, "EXIT");
  ASSERT_TRUE(RunShell(con, st));
  const std::string sub = (dir.path() / "sub").string();
  EXPECT_EQ(Trimmed(con, 6), sub + ">pwd");
  EXPECT_EQ(Trimmed(con, 7), sub);
  EXPECT_EQ(fs::current_path(), dir.path());
  EXPECT_NO_THROW(con.OpenInput("ascii.mne"));
}

// In a directory whose name holds a line feed, the prompt shows the whole
// name on its row, the line feed as \n, and commands run there, not in the
// directory its last line names (here the test's own).
TEST_F(RealCommands, ALineFeedInTheDirectorysNameShowsAndMisleadsNothing) {
  const std::string name = "evil\n" + dir.path().string();
  fs::create_directories(dir.path() / name);
  Type(con, "cd '" + name + "'");
  Type(con, "pwd | tr '\\n' '|'; echo");
  RunShell(con, st);
  // The prompt too long for the line after it: the line starts on the next
  // row.
  const std::string shown = (dir.path() / "evil\\n").string() + dir.path().string() + ">";
  EXPECT_EQ(Trimmed(con, 7), shown) << con.ScreenText();
  EXPECT_EQ(Trimmed(con, 9), (dir.path() / "evil|").string() + dir.path().string() + "|");
  EXPECT_EQ(Trimmed(con, 12), shown);
  EXPECT_EQ(fs::current_path(), dir.path() / name);
}

// With another PC page chosen, the typed line and the directory in the
// prompt show in that page: д о м are its codes A4 AE AC (Python's
// 'дом'.encode('cp866')), where 437 has ñ « ¼ and no Cyrillic at all; the
// directory is made with the name as typed.
TEST_F(RealCommands, TheLineAndThePromptShowInTheChosenPage) {
  const PcPage page = PcPage::Build(*FindPage(kPcPages, "866"));
  con.UseCodePage(page);
  Type(con, "mkdir \xa4\xae\xac");
  Type(con, "cd \xa4\xae\xac");
  RunShell(con, st);
  EXPECT_TRUE(fs::is_directory(dir.path() / "дом"));
  EXPECT_EQ(Trimmed(con, 3), dir.path().string() + ">mkdir дом");
  EXPECT_EQ(Trimmed(con, 9), (dir.path() / "дом").string() + ">") << con.ScreenText();
}

// A directory named with the glyph of a code the screen acts on (◙ is code
// 10, the line feed) shows "?" there: the prompt stays on its row.
TEST_F(RealCommands, AGlyphOfACodeTheScreenActsOnShowsAsAQuestionMark) {
  fs::create_directory(dir.path() / "◙");
  Type(con, "cd *");
  RunShell(con, st);
  EXPECT_EQ(Trimmed(con, 6), (dir.path() / "?").string() + ">") << con.ScreenText();
}

TEST_F(RealCommands, WritesNoFileAndLeavesAFileNamedListAlone) {
  const std::string bytes = "the user's own list\r\n\x1a";
  dir.Write("list", bytes);
  const auto before = Names(dir.path());
  Type(con, "echo hi");
  Type(con, "");
  Type(con, "exit");
  con.interactive_shell = "/bin/sh";
  ASSERT_TRUE(RunShell(con, st));
  EXPECT_EQ(Names(dir.path()), before);
  std::ifstream in(dir.path() / "list", std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), bytes);
}

TEST_F(RealCommands, ARemovedCurrentDirectoryShowsTheErrorBox) {
  con.SetDataDir(testing::ShippedDataDir());
  fs::create_directory(dir.path() / "gone");
  con.Keys({" ", "R"});
  Type(con, "cd gone");
  Type(con, "rmdir ../gone");
  std::string number, message;
  con.Then([&] {
    number = CellsText(con, 14, 35, 10);
    message = CellsText(con, 16, 17, 46);
  });
  testing::RunScript(con, st);
  EXPECT_EQ(number, "Error  53 ");
  EXPECT_EQ(message, std::string(46, ' '));
}

}  // namespace
}  // namespace codavert
