// The entry commands on the scripted console: what each field takes and
// which code it finds, the last match winning, the screen while a field is
// open and after it closes, and the clock line standing still meanwhile.
#include "screens/entry.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "codes/code_table.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/command_letters.h"
#include "ui/session.h"

namespace codavert {
namespace {

using testing::CellsText;
using testing::RunScript;
using testing::ShippedDataDir;
using testing::TempDir;

// Stands in the case tables for a search that must fail. At -1 it stays clear of code 0, which is
// a valid result for decimal 0 and for the mnemonic NUL.
constexpr int kUnchanged = -1;

const std::string kEnter(key::kEnter);
const std::string kEsc(key::kEsc);
const std::string kBs(key::kBackspace);
const std::string kF1 = key::Extended(scan::kF1);
const std::string kUp = key::Extended(scan::kUp);
const std::string kAltX = key::Extended(45);

// The first column of each command's field on row 20.
int FieldColumn(char command) {
  // Expects a small letter, so a caller holding 'D' must fold it first. 'm' has no case of its own
  // and takes the default, column 62.
  switch (command) {
    case 'd':
      return 5;
    case 'h':
      return 17;
    case 'b':
      return 26;
    case 'e':
      return 42;
    case 'c':
      return 53;
    default:
      return 62;
  }
}

// A console with the shipped value file and an empty current directory.
struct EntryTest : ::testing::Test {
  EntryTest() { con.SetDataDir(ShippedDataDir()); }
  TempDir dir;
  ScriptedConsole con;
  Session st;
};

// Keys after the command key (the last one closes the field), the code then
// current (kUnchanged: the search failed), and the field just before the
// last key ("" when not checked).
struct EntryCase {
  char command;
  std::vector<std::string> keys;
  int code;
  std::string_view shown;
};

const EntryCase kEntryCases[] = {
    {'d', {"6", "5", kEnter}, 65, "65 "},
    {'D', {"2", "5", "5", kEnter}, 255, ""},
    {'d', {"0", kEnter}, 0, "0  "},
    {'d', {"0", "6", "5", kEnter}, kUnchanged, "065"},
    {'d', {"2", "5", "6", kEnter}, kUnchanged, ""},
    {'d', {"9", "9", "9", kEnter}, kUnchanged, ""},
    {'d', {"1", "2", "3", "4", kEnter}, 124, "124"},
    {'d', {"6", "x", "5", kEnter}, 65, "65 "},
    {'d', {"1", "2", kBs, kEnter}, 1, "1  "},
    {'d', {kBs, "7", kEnter}, 7, "7  "},
    {'d', {"6", kEsc, kF1, "5", kEnter}, 65, "65 "},
    {'d', {kEnter}, kUnchanged, "   "},
    {'h', {"a", kEnter}, 10, "A "},
    {'H', {"0", "A", kEnter}, 10, "0A"},
    {'h', {"4", "g", "1", kEnter}, 65, "41"},
    {'h', {"1", "2", "3", kEnter}, 0x13, "13"},
    {'h', {"f", "f", kEnter}, 255, "FF"},
    {'h', {kEnter}, kUnchanged, ""},
    {'b', {"1", "0", "1", kEnter}, 5, "101     "},
    {'B', {"1", kEnter}, 1, ""},
    {'b', {"1", "2", "1", kEnter}, 3, "11      "},
    {'b', {"1", "1", "1", "1", "1", "1", "1", "1", kEnter}, 255, ""},
    {'b', {"1", "1", "1", "1", "1", "1", "1", "1", "0", kEnter}, 254, "11111110"},
    {'b', {kEnter}, kUnchanged, ""},
    {'e', {"C", "1", kEnter}, 65, "C1"},
    {'E', {"c", "1", kEnter}, 65, "C1"},
    {'e', {"1", kEnter}, 1, "1 "},
    {'e', {kEnter}, kUnchanged, ""},
    {'m', {"n", "u", "l", kEnter}, 0, "NUL"},
    {'M', {"N", "U", "L", kEnter}, 0, ""},
    {'m', {"N", "u", "L", kEnter}, 0, ""},
    {'m', {"d", "c", "1", kEnter}, 17, "DC1"},
    {'m', {"l", "-", " ", "f", kEnter}, 10, "LF "},
    {'m', {"d", "c", "1", "2", kEnter}, 18, "DC2"},
    {'m', {"d", "e", "l", kEnter}, 127, ""},
    {'m', {"x", "y", "z", kEnter}, kUnchanged, ""},
    {'m', {kEnter}, kUnchanged, ""},
    {'c', {"A"}, 65, ""},
    {'C', {kEnter}, 13, ""},
    {'c', {kEsc}, 27, ""},
    {'c', {"\x01"}, 1, ""},
    {'c', {kBs}, 8, ""},
    {'c', {"\x82"}, 130, ""},
};

TEST_F(EntryTest, EachFieldTakesItsKeysAndFindsItsCode) {
  for (const EntryCase& c : kEntryCases) {
    ScriptedConsole run;
    run.SetDataDir(ShippedDataDir());
    Session state;
    std::string label = std::string(1, c.command);
    for (const auto& k : c.keys) label += k.size() == 1 ? k : "<ext>";
    SCOPED_TRACE(label);
    // Start from code 3, so that no case can find the code it started at.
    run.Keys({"x", "n", "n", "n", std::string(1, c.command)});
    for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) run.Key(c.keys[i]);
    run.Then([&] {
      EXPECT_TRUE(run.screen().CursorVisible());
      if (!c.shown.empty()) {
        const int col = FieldColumn(static_cast<char>(c.command | 0x20));
        EXPECT_EQ(CellsText(run, 20, col, static_cast<int>(c.shown.size())), c.shown);
      }
    });
    run.Key(c.keys.back());
    run.Key("");
    EXPECT_FALSE(RunScript(run, state));
    EXPECT_EQ(state.current_code, c.code == kUnchanged ? 4 : c.code + 1);
    EXPECT_EQ(run.beeps, c.code == kUnchanged ? 1 : 0);
    EXPECT_FALSE(run.screen().CursorVisible());
  }
}

// A glyph typed whose code is a control key's (♪ 13, ◘ 8) is a character:
// in a numeric field it is no Enter or Backspace but a key the field does
// not take; C takes its code, as it takes any character's.
// C and a key that is no code (an extended key, a character the page has
// no code for): a beep for each, as a value that finds no code gets, and the
// field stays open until a key that is a code.
TEST_F(EntryTest, CharacterEntryBeepsAtAKeyThatIsNoCode) {
  ScriptedConsole run;
  run.SetDataDir(ShippedDataDir());
  Session state;
  run.Keys({"x", "n", "n", "n", "c", kF1, kUp, kAltX});
  run.Uncoded();
  run.Then([&] {
    EXPECT_TRUE(run.screen().CursorVisible());
    EXPECT_EQ(CellsText(run, 20, FieldColumn('c'), 1), " ");
    EXPECT_EQ(state.current_code, 4);
  });
  run.Keys({"B", ""});
  EXPECT_FALSE(RunScript(run, state));
  EXPECT_EQ(state.current_code, 66 + 1);
  EXPECT_EQ(run.beeps, 4);
  EXPECT_FALSE(run.screen().CursorVisible());
}

TEST_F(EntryTest, AGlyphTypedIsACharacterNotAnEditingKey) {
  struct Case {
    char command;
    char glyph;  // typed between the keys before and after
    std::vector<std::string> before, after;
    int code;
  };
  const Case cases[] = {
      {'d', '\r', {"6"}, {"5", kEnter}, 65},
      {'d', '\b', {"6"}, {"5", kEnter}, 65},
      {'m', '\r', {"l"}, {"f", kEnter}, 10},
      {'c', '\r', {}, {}, 13},
      {'c', '\n', {}, {}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.command) + " " + std::to_string(c.glyph));
    ScriptedConsole run;
    run.SetDataDir(ShippedDataDir());
    Session state;
    run.Keys({"x", "n", "n", "n", std::string(1, c.command)});
    for (const auto& k : c.before) run.Key(k);
    run.Glyph(std::string(1, c.glyph));
    for (const auto& k : c.after) run.Key(k);
    run.Key("");
    EXPECT_FALSE(RunScript(run, state));
    EXPECT_EQ(state.current_code, c.code + 1);
    EXPECT_EQ(run.beeps, 0);
  }
}

TEST_F(EntryTest, LastMatchingCodeWinsWithinTheSearchedRows) {
  struct Case {
    void (*enter)(Console&, Session&);
    std::vector<std::string> keys;
    int code;
  };
  const Case cases[] = {
      {EnterEbcdic, {"c", "1", kEnter}, 200},
      {EnterMnemonic, {"a", "b", "c", kEnter}, 128},
      {EnterMnemonic, {"x", "y", "z", kEnter}, kUnchanged},
  };
  dir.Write("ascii.val", testing::SharedViewsFile());
  for (const Case& c : cases) {
    ScriptedConsole run;
    Session state;
    LoadCodeTable(run.files(), state.codes);
    for (const auto& k : c.keys) run.Key(k);
    c.enter(run, state);
    EXPECT_EQ(state.current_code, c.code == kUnchanged ? 1 : c.code + 1) << c.keys[0];
    EXPECT_EQ(run.beeps, c.code == kUnchanged ? 1 : 0) << c.keys[0];
  }
}

// The labels of one command's field and the keys that close it.
struct FieldCase {
  char command;
  std::vector<std::array<int, 2>> labels;  // row, column
  int width;
  std::vector<std::string> keys;
  // Picks the checks after closing: one beep and the old panel back when true, as with decimal
  // 777, and no beep when false.
  bool fails;
};

TEST_F(EntryTest, OpenFieldBlinksDimsAndClosesBackToNormal) {
  const FieldCase cases[] = {
      {'d', {{15, 4}, {16, 5}}, 3, {"7", "7", "7", kEnter}, true},
      {'h', {{15, 15}, {16, 16}}, 2, {"a", kEnter}, false},
      {'b', {{15, 27}, {16, 27}}, 8, {"1", kEnter}, false},
      {'e', {{15, 40}, {16, 41}}, 2, {"F", "F", kEnter}, true},
      {'c', {{16, 52}}, 1, {"A"}, false},
      {'m', {{16, 61}}, 3, {"q", "q", kEnter}, true},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(1, c.command));
    ScriptedConsole run;
    run.SetDataDir(ShippedDataDir());
    Session state;
    const int col = FieldColumn(c.command);
    std::vector<Cell> panel;
    std::vector<std::string> label_texts;
    run.Key("x");
    run.Then([&] {
      for (int k = 1; k <= 80; ++k) panel.push_back(run.screen().At(20, k));
      for (const auto& [r, k] : c.labels) label_texts.push_back(CellsText(run, r, k, 6));
      run.screen().SetCell(5, 30, '#', Attr{});  // only a redraw of the main screen removes it
    });
    run.Key(std::string(1, c.command));
    run.Then([&] {
      for (const auto& [r, k] : c.labels)
        EXPECT_EQ(run.screen().At(r, k).attr, (Attr{15, 1, true}));
      for (const auto& l : kCommandLetters) {
        EXPECT_EQ(run.screen().At(l.row, l.col),
                  (Cell{static_cast<std::uint8_t>(l.letter), {0, 7}}));
      }
      EXPECT_TRUE(run.screen().CursorVisible());
      EXPECT_EQ(run.screen().CursorRow(), 20);
      EXPECT_EQ(run.screen().CursorCol(), col);
      // The field is blanked; the rest of the value panel keeps the old code's text.
      for (int k = 1; k <= 80; ++k) {
        const bool in_field = k >= col && k < col + c.width;
        const Cell want = in_field ? Cell{' ', {0, 2}} : panel[k - 1];
        EXPECT_EQ(run.screen().At(20, k), want) << "col " << k;
      }
    });
    for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) run.Key(c.keys[i]);
    run.Key(c.keys.back());
    run.Key("");
    run.Then([&] {
      for (std::size_t i = 0; i < c.labels.size(); ++i) {
        const auto& [r, k] = c.labels[i];
        EXPECT_EQ(run.screen().At(r, k).attr, (Attr{14, 1}));
        EXPECT_EQ(CellsText(run, r, k, 6), label_texts[i]);
      }
      for (const auto& l : kCommandLetters)
        EXPECT_EQ(run.screen().At(l.row, l.col).attr, (Attr{4, 7}));
      EXPECT_FALSE(run.screen().CursorVisible());
      EXPECT_EQ(run.screen().At(5, 30).code, '#');
      if (c.fails) {
        // The typed text is gone: the panel is the old code's again.
        for (int k = 1; k <= 80; ++k)
          EXPECT_EQ(run.screen().At(20, k), panel[k - 1]) << "col " << k;
      }
    });
    EXPECT_FALSE(RunScript(run, state));
    EXPECT_EQ(run.beeps, c.fails ? 1 : 0);
  }
}

TEST_F(EntryTest, ClockLineStandsStillWhileAFieldIsOpen) {
  con.time = "09:15:00";
  con.date = "03-02-2001";
  con.Keys({"x", "d", "6"});
  // The clock moves while the field holds just the 6. The check after the 5 must still see 9:15
  // am; once Enter closes the field, the line catches up, with 21:40 shown as 9:40 pm.
  con.Then([&] {
    con.time = "21:40:00";
    con.date = "12-31-2030";
  });
  con.Keys({"5", ""});
  con.Then([&] {
    EXPECT_EQ(CellsText(con, 11, 20, 8), " 9:15 am");
    EXPECT_EQ(CellsText(con, 11, 50, 8), "03/02/01");
  });
  con.Keys({kEnter, ""});
  con.Then([&] {
    EXPECT_EQ(CellsText(con, 11, 20, 8), " 9:40 pm");
    EXPECT_EQ(CellsText(con, 11, 50, 8), "12/31/30");
  });
  EXPECT_FALSE(RunScript(con, st));
  EXPECT_EQ(st.current_code, 66);
}

}  // namespace
}  // namespace codavert
