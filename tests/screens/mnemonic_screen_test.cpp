// The mnemonic definition screen on the scripted console: the choice row and
// the list in the frame, the select state and its field, the lookup with its
// centred title, the not-found line, and the errors of a missing or cut-short
// definitions file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "screens/main_screen.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/draw.h"
#include "ui/session.h"

namespace codavert {
namespace {

using testing::CellsText;
using testing::RunScript;
using testing::ShippedDataDir;
using testing::TempDir;

// Closes a definition in the files the tests write. It is also shown as the last body line: with
// 32 blanks in front and text starting at column 6, the first star lands on column 38.
constexpr std::string_view kEndMarkerLine = "\"                                * * * * *\"\n";

// The names of codes 0..32 as the list shows them.
constexpr std::string_view kNames[] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS ", "HT ", "LF ",
    "VT ", "FF ", "CR ", "SO ", "SI ", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM ", "SUB", "ESC", "FS ", "GS ", "RS ", "US ", "SP ",
};

// A small definitions file: BS with two body lines, and the list end.
const std::string kBackspaceFile = std::string("\"BS \"\n\"Backspace\"\n\"first line\"\n") +
                                   "\"second, with a comma\"\n" + std::string(kEndMarkerLine) +
                                   "**\n";

// The common start of these tests, with helpers that queue keys and read cells. Files a test
// writes to dir are used in place of the shipped ones of the same name.
struct MnemonicTest : ::testing::Test {
  MnemonicTest() { con.SetDataDir(ShippedDataDir()); }

  // Dismisses the start screen and steps to a code with Next.
  void StartAtCode(int code) {
    con.Key(" ");
    // The chart starts at code 0 and each n goes up by one, so the number of presses equals the
    // code.
    for (int i = 0; i < code; ++i) con.Key("n");
  }
  // Makes ascii.mne missing: the value file in the current directory and no
  // data directory to fall back on.
  void WithoutDefinitions() {
    // The value file is still needed to reach the main screen, so it is copied and only the
    // definitions are absent. Call this before RunScript.
    std::filesystem::copy_file(ShippedDataDir() + "/ascii.val", dir.path() / "ascii.val");
    con.SetDataDir("");
  }
  std::string Text(int row, int col, int count) const { return CellsText(con, row, col, count); }
  Attr AttrAt(int row, int col) const { return con.screen().At(row, col).attr; }
  // Whether rows 3..23 inside the frame are all blank on cyan.
  bool FrameEmpty() const {
    for (int r = 3; r <= 23; ++r) {
      for (int c = 5; c <= 76; ++c) {
        // The colour counts as well: a blank left over in another attribute makes the frame not
        // empty.
        if (con.screen().At(r, c) != Cell{' ', {0, 3}}) return false;
      }
    }
    return true;
  }

  TempDir dir;
  ScriptedConsole con;
  Session st;
};

// Code 32 is the last one with a default mnemonic, so the cases take one code well inside the
// range, the last one inside and the first one beyond it.
TEST_F(MnemonicTest, ChoiceRowOffersTheDefaultMnemonicOnlyForCodesUpTo32) {
  struct Case {
    int next_presses;  // from code 0
    std::string row;
    std::string colours;  // . black, r red, b blinking yellow, all on white;
                          // the blanks after it stay red, like those before ESC
  };
  // Covers columns 1..25: red on the two blanks and ESC, then black through the two blanks before
  // the next choice.
  const std::string esc = std::string(5, 'r') + std::string(20, '.');
  // Continues at column 26 with a red U and 20 black cells. The blinking part is five cells,
  // 47..51, the three of the name and the two blanks after it, and the red S of Select follows at
  // 52.
  const std::string with_u =
      esc + "r" + std::string(20, '.') + "bbbbb" + "r" + std::string(16, '.');
  const Case cases[] = {
      {8, "  ESC to Return to Menu  Use Default Mnemonic BS   Select a Mnemonic", with_u},
      {32, "  ESC to Return to Menu  Use Default Mnemonic SP   Select a Mnemonic", with_u},
      {33, "  ESC to Return to Menu  Select a Mnemonic", esc + "r" + std::string(16, '.')},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.next_presses);
    ScriptedConsole run;
    run.SetDataDir(ShippedDataDir());
    Session state;
    run.Key(" ");
    for (int i = 0; i < tc.next_presses; ++i) run.Key("n");
    run.Key("f");
    run.Then([&] {
      EXPECT_EQ(run.RowText(1), tc.row + std::string(80 - tc.row.size(), ' '));
      for (int c = 1; c <= 80; ++c) {
        // Columns count from 1 and the string from 0. Beyond the end of the string the rest of the
        // row is expected red, so the cases need not spell it out.
        const char k = c <= static_cast<int>(tc.colours.size()) ? tc.colours[c - 1] : 'r';
        const Attr want = k == 'r' ? Attr{4, 7} : k == 'b' ? Attr{14, 7, true} : Attr{0, 7};
        EXPECT_EQ(run.screen().At(1, c).attr, want) << "col " << c;
      }
    });
    EXPECT_FALSE(RunScript(run, state));
  }
}

TEST_F(MnemonicTest, UIsIgnoredAboveCode32) {
  WithoutDefinitions();  // a lookup would show the error box
  StartAtCode(65);
  std::uint64_t before = 0;
  con.Key("f");
  con.Then([&] { before = con.screen().Generation(); });
  // Both cases of u are tried, with two keys that have no meaning in this state.
  con.Keys({"u", "U", "x", key::Extended(scan::kDown)});
  con.Then([&] {
    EXPECT_EQ(con.screen().Generation(), before);
    // The error box plays tones, so an empty list confirms that no lookup was tried.
    EXPECT_TRUE(con.tones.empty());
  });
  EXPECT_FALSE(RunScript(con, st));
}

// Checks the state right after f, before a choice is made: the names in two columns, the border,
// and the shadow to its right.
TEST_F(MnemonicTest, ListAndFrame) {
  StartAtCode(0);
  con.Key("f");
  con.Then([&] {
    // The left column takes codes 0..16 on rows 5..21, with the names starting at column 30 after
    // one blank.
    for (int i = 0; i < 17; ++i) {
      EXPECT_EQ(Text(5 + i, 29, 4), std::string(" ").append(kNames[i])) << "code " << i;
      EXPECT_EQ(AttrAt(5 + i, 30), (Attr{0, 3}));
    }
    for (int i = 17; i < 33; ++i) {
      // The right column takes codes 17..32, so row i - 12 gives row 5 for code 17 and row 20 for
      // code 32.
      EXPECT_EQ(Text(i - 12, 49, 4), std::string(" ").append(kNames[i])) << "code " << i;
    }
    // The right column has 16 names against 17 on the left, so its row 21 is free here. The select
    // state puts its way back to the main menu there.
    EXPECT_EQ(Text(21, 49, 4), "    ");
    // 1 + 22 + 30 + 20 + 1 = 74 cells, so the title sits one cell right of the middle.
    EXPECT_EQ(Text(2, 4, 74),
              "╔" + Rep(22, "═") + "[ Mnemonic Definition Screen ]" + Rep(20, "═") + "╗");
    EXPECT_EQ(AttrAt(2, 30), (Attr{15, 0}));
    EXPECT_EQ(Text(25, 3, 77), " ╚" + Rep(72, "═") + "╝██");
    EXPECT_EQ(AttrAt(25, 3), (Attr{0, 7}));
    EXPECT_EQ(AttrAt(25, 79), (Attr{0, 7}));
    EXPECT_EQ(AttrAt(25, 40), (Attr{15, 0}));
    for (int r = 3; r <= 24; ++r) {
      EXPECT_EQ(con.screen().At(r, 4), (Cell{186, {15, 0}})) << "row " << r;
      EXPECT_EQ(con.screen().At(r, 77), (Cell{186, {15, 0}})) << "row " << r;
      EXPECT_EQ(con.screen().At(r, 5), (Cell{' ', {0, 3}})) << "row " << r;
    }
    // The shadow, and the main screen's cells the frame leaves alone.
    struct Shadow {
      int row;
      int col;
      std::string glyphs;
      Attr attr;
    };
    // Rows 13 and 22 show the corners and the rows between them the side of a box of the main
    // screen, darkened by the shadow with its characters kept. Row 2 is above the shadow and keeps
    // its own colour.
    const Shadow shadow[] = {
        {3, 78, "▒▒", {8, 0}},  {12, 78, "▒▒", {8, 0}}, {13, 78, "╗▒", {8, 0}},
        {14, 78, "║▒", {8, 0}}, {21, 78, "║▒", {8, 0}}, {22, 78, "╝▒", {8, 0}},
        {23, 78, "▒▒", {8, 0}}, {24, 78, "▒▒", {8, 0}}, {2, 78, "▒▒", {0, 3}},
    };
    for (const Shadow& s : shadow) {
      EXPECT_EQ(Text(s.row, s.col, 2), s.glyphs) << "row " << s.row;
      EXPECT_EQ(AttrAt(s.row, s.col), s.attr) << "row " << s.row;
    }
  });
  EXPECT_FALSE(RunScript(con, st));
}

TEST_F(MnemonicTest, UShowsTheDefinitionOfTheCurrentCode) {
  // The data directory still points at the shipped files, so the text checked below also proves
  // that the local file comes first.
  dir.Write("ascii.mne", kBackspaceFile);
  StartAtCode(8);
  con.Keys({"f", "u"});
  con.Then([&] {
    EXPECT_EQ(con.RowText(1), "  ESC to Return to Menu" + std::string(57, ' '));
    // Here the red reaches one cell past ESC, to column 6, unlike the choice row, where it ends at
    // column 5.
    EXPECT_EQ(AttrAt(1, 6), (Attr{4, 7}));
    EXPECT_EQ(AttrAt(1, 7), (Attr{0, 7}));
    EXPECT_EQ(Text(4, 40, 5), " BS  ");
    EXPECT_EQ(AttrAt(4, 41), (Attr{15, 3}));
    // "Backspace" has 9 characters: 42 - 4.5 = 37.5 goes to 38.
    EXPECT_EQ(Text(3, 37, 11), " Backspace ");
    EXPECT_EQ(AttrAt(3, 38), (Attr{14, 3}));
    // Body lines start at row 5, column 6, and the quotes of the file are not shown.
    EXPECT_EQ(Text(5, 5, 12), " first line ");
    // A comma inside quotes belongs to the line and does not split it.
    EXPECT_EQ(Text(6, 6, 20), "second, with a comma");
    EXPECT_EQ(AttrAt(6, 6), (Attr{0, 3}));
    EXPECT_EQ(Text(7, 37, 11), " * * * * * ");
    EXPECT_EQ(Text(7, 6, 32), std::string(32, ' '));
    // The list had names on this row, so blanks show that it was cleared before the definition was
    // drawn.
    EXPECT_EQ(Text(8, 5, 72), std::string(72, ' '));
    EXPECT_FALSE(con.screen().CursorVisible());
    EXPECT_EQ(st.file_flag, FileFlag::kNone);
  });
  // Only Esc leaves.
  con.Keys({"u", "0", "\r", "s"});
  con.Then([&] { EXPECT_EQ(Text(4, 41, 3), "BS "); });
  con.Key("\x1b");
  con.Then([&] { EXPECT_EQ(con.RowText(1), kTopMenuBar); });
  EXPECT_FALSE(RunScript(con, st));
  // The session counts codes from 1, so code 8 is stored as 9. The lookup has not moved it.
  EXPECT_EQ(st.current_code, 9);
}

TEST_F(MnemonicTest, SelectStateShowsTheListInRedAndTypedNamesAreLookedUp) {
  dir.Write("ascii.mne", kBackspaceFile);
  StartAtCode(0);
  con.Keys({"f", "S"});
  con.Then([&] {
    EXPECT_EQ(con.RowText(1), std::string(80, ' '));
    EXPECT_EQ(AttrAt(1, 3), (Attr{0, 7}));
    EXPECT_EQ(Text(5, 30, 3), "NUL");
    EXPECT_EQ(AttrAt(5, 30), (Attr{4, 3}));
    EXPECT_EQ(AttrAt(20, 52), (Attr{4, 3}));
    // Only the 0 is red, being the key to press; the blank after it at column 52 is already black.
    EXPECT_EQ(Text(21, 50, 13), " 0 Main Menu ");
    EXPECT_EQ(AttrAt(21, 51), (Attr{4, 3}));
    EXPECT_EQ(AttrAt(21, 52), (Attr{0, 3}));
    // The prompt takes columns 28..54 and the field columns 56..58, with one blank between them.
    EXPECT_EQ(Text(23, 27, 33), " Enter Mnemonic from List ->     ");
    EXPECT_EQ(AttrAt(23, 56), (Attr{1, 3}));
    EXPECT_TRUE(con.screen().CursorVisible());
    EXPECT_EQ(con.screen().CursorRow(), 23);
    EXPECT_EQ(con.screen().CursorCol(), 56);
  });
  con.Keys({"b", "s"});
  con.Then([&] {
    // Typed letters become capitals and the field is filled with blanks to three cells, which is
    // the form of the quoted name in the file.
    EXPECT_EQ(Text(23, 56, 3), "BS ");
    EXPECT_EQ(AttrAt(23, 57), (Attr{1, 3}));
  });
  con.Key("\r");
  con.Then([&] {
    EXPECT_EQ(Text(4, 41, 3), "BS ");
    EXPECT_EQ(Text(3, 38, 9), "Backspace");
  });
  EXPECT_FALSE(RunScript(con, st));
}

TEST_F(MnemonicTest, SelectFieldEditing) {
  struct Case {
    std::vector<std::string> keys;
    std::string field;
  };
  // The field holds three characters, and once it is full each further one replaces the third: a,
  // b, c, d gives ABD and then e gives ABE. Backspace on an empty field does nothing. The digits 1
  // and 4 are taken, while 5, 9, blanks, Esc and arrows are ignored.
  const Case cases[] = {
      {{"A", "B", "C", "D"}, "ABD"},
      {{"a", "b", "c", "d", "e"}, "ABE"},
      {{"\b"}, "   "},
      {{"a", "b", "\b"}, "A  "},
      {{"x", "1", "4"}, "X14"},
      {{"\x1b", "5", "9", "!", " ", key::Extended(scan::kUp), "z"}, "Z  "},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(::testing::PrintToString(tc.keys));
    ScriptedConsole run;
    run.SetDataDir(ShippedDataDir());
    Session state;
    run.Keys({" ", "f", "s"});
    for (const auto& k : tc.keys) run.Key(k);
    run.Then([&] {
      EXPECT_EQ(CellsText(run, 23, 56, 3), tc.field);
      // The prompt must be whole after each case, so backspace cannot run into the text left of
      // the field.
      EXPECT_EQ(CellsText(run, 23, 28, 27), "Enter Mnemonic from List ->");
    });
    EXPECT_FALSE(RunScript(run, state));
  }
}

TEST_F(MnemonicTest, ZeroLeavesTheSelectStateWithoutReadingTheFile) {
  // With no definitions file, any attempt to read one would show the error box and play tones.
  WithoutDefinitions();
  StartAtCode(3);
  con.Keys({"f", "s", "e", "t", "0"});
  con.Then([&] {
    EXPECT_EQ(con.RowText(1), kTopMenuBar);
    EXPECT_TRUE(con.tones.empty());
  });
  EXPECT_FALSE(RunScript(con, st));
  EXPECT_EQ(st.current_code, 4);
}

TEST_F(MnemonicTest, TitleIsCentredWithHalvesGoingToEven) {
  struct Case {
    std::string name;
    int length;
    int col;
  };
  // The column is 42 minus half the length, with halves going to the even number: 13 gives 35.5
  // and 36, 15 gives 34.5 and 34, 17 gives 33.5 and 34, 31 gives 26.5 and 26. Lengths 16 and 30
  // need no rounding.
  const Case cases[] = {
      {"AAA", 13, 36}, {"BBB", 15, 34}, {"CCC", 16, 34},
      {"DDD", 17, 34}, {"EEE", 30, 27}, {"FFF", 31, 26},
  };
  std::string file;
  for (const Case& tc : cases) {
    file +=
        tc.name + "\n\"T" + std::string(tc.length - 1, 'x') + "\"\n" + std::string(kEndMarkerLine);
  }
  dir.Write("ascii.mne", file + "**\n");
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.length);
    ScriptedConsole run;
    Session state;
    run.SetDataDir(ShippedDataDir());
    run.Keys({" ", "f", "s"});
    for (char c : tc.name) run.Key(std::string(1, c));
    run.Key("\r");
    run.Then([&] {
      EXPECT_EQ(CellsText(run, 3, tc.col - 1, 2), " T");
      EXPECT_EQ(run.screen().At(3, tc.col).attr, (Attr{14, 3}));
      // The last letter must be followed by a blank, so together with the check of the T both ends
      // of the title are fixed.
      EXPECT_EQ(CellsText(run, 3, tc.col + tc.length - 1, 2), "x ");
    });
    EXPECT_FALSE(RunScript(run, state));
  }
}

TEST_F(MnemonicTest, AtMostTwentyBodyLinesAreRead) {
  // No end marker and no list end: reading a 21st line would fail.
  std::string file = "LNG\nLong one\n";
  // Twenty lines fill rows 5..24, the last row inside the frame.
  for (int i = 1; i <= 20; ++i) file += "line " + std::to_string(i) + "\n";
  dir.Write("ascii.mne", file);
  con.Keys({" ", "f", "s", "l", "n", "g", "\r"});
  con.Then([&] {
    EXPECT_EQ(Text(5, 6, 7), "line 1 ");
    EXPECT_EQ(Text(24, 6, 8), "line 20 ");
    EXPECT_EQ(Text(4, 41, 3), "LNG");
    EXPECT_TRUE(con.tones.empty());
    EXPECT_EQ(st.file_flag, FileFlag::kNone);
  });
  EXPECT_FALSE(RunScript(con, st));
}

TEST_F(MnemonicTest, NameNotFoundShowsCouldNotLocateAndBeeps) {
  struct Case {
    std::string file;  // empty: the shipped file
    std::vector<std::string> keys;
    std::string shown;  // from column 30
  };
  const Case cases[] = {
      // Without quotes the name field loses its space.
      {"BS\nBackspace\nfirst line\n" + std::string(kEndMarkerLine) + "**\n",
       {"n", "n", "n", "n", "n", "n", "n", "n", "f", "u"},
       "Could not Locate BS "},
      {"", {"f", "s", "\r"}, "Could not Locate    "},
      {"", {"f", "s", "q", "\r"}, "Could not Locate Q  "},
      {"", {"f", "s", "a", "b", "c", "\r"}, "Could not Locate ABC"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(::testing::PrintToString(tc.keys));
    TempDir here;
    // Without a local file the lookup uses the shipped one from the data directory.
    if (!tc.file.empty()) here.Write("ascii.mne", tc.file);
    ScriptedConsole run;
    run.SetDataDir(ShippedDataDir());
    Session state;
    run.Key(" ");
    for (const auto& k : tc.keys) run.Key(k);
    run.Then([&] {
      EXPECT_EQ(CellsText(run, 12, 30, 20), tc.shown);
      EXPECT_EQ(run.screen().At(12, 30).attr, (Attr{0, 3}));
      // The message is 17 cells long with its blank, so index 17 is the first cell of the name, at
      // column 47. The colour is checked only when a name was typed.
      if (tc.shown[17] != ' ') {
        EXPECT_EQ(run.screen().At(12, 47).attr, (Attr{1, 3}));
      }
      EXPECT_EQ(run.beeps, 1);
      EXPECT_FALSE(run.screen().CursorVisible());
      EXPECT_EQ(state.file_flag, FileFlag::kNone);
    });
    EXPECT_FALSE(RunScript(run, state));
  }
}

TEST_F(MnemonicTest, FileWithoutListEndLeavesTheFrameEmpty) {
  // The list end line is left out on purpose, so the search for Z runs to the end of the file
  // without a match.
  dir.Write("ascii.mne", std::string("AAA\nTitle\n") + std::string(kEndMarkerLine));
  con.Keys({" ", "f", "s", "z", "\r"});
  con.Then([&] {
    EXPECT_TRUE(FrameEmpty());
    // This is neither the not-found case, which beeps once, nor an error, which plays tones.
    EXPECT_EQ(con.beeps, 0);
    EXPECT_TRUE(con.tones.empty());
    EXPECT_EQ(st.file_flag, FileFlag::kNone);
  });
  con.Key("\x1b");
  con.Then([&] { EXPECT_EQ(con.RowText(1), kTopMenuBar); });
  EXPECT_FALSE(RunScript(con, st));
}

TEST_F(MnemonicTest, MissingFileShowsError53AndKeepsTheCurrentCode) {
  WithoutDefinitions();
  StartAtCode(8);
  con.Keys({"f", "u"});
  con.Then([&] {
    EXPECT_EQ(Text(14, 35, 10), "Error  53 ");
    EXPECT_EQ(Text(16, 20, 35), "     Bad or Missing ASCII.MNE file!");
    EXPECT_EQ(con.tones.size(), 16u);
  });
  // A key closes the box and leads to the main screen, not back to the choice row.
  con.Key("x");
  con.Then([&] {
    EXPECT_EQ(con.RowText(1), kTopMenuBar);
    EXPECT_EQ(st.file_flag, FileFlag::kNone);
  });
  EXPECT_FALSE(RunScript(con, st));
  EXPECT_EQ(st.current_code, 9);
}

TEST_F(MnemonicTest, FileEndingInsideADefinitionShowsError62AndTheNextVisitWorks) {
  // The first file ends before the title and the second inside the body, before an end marker.
  const std::string cut_files[] = {
      "\"BS \"\n",
      "\"BS \"\n\"Backspace\"\nfirst line\n",
  };
  for (const std::string& cut : cut_files) {
    SCOPED_TRACE(cut);
    TempDir here;
    here.Write("ascii.mne", cut);
    ScriptedConsole run;
    run.SetDataDir(ShippedDataDir());
    Session state;
    run.Key(" ");
    for (int i = 0; i < 8; ++i) run.Key("n");
    run.Keys({"f", "u"});
    run.Then([&] {
      EXPECT_EQ(CellsText(run, 14, 35, 10), "Error  62 ");
      // This error has no text on row 16, where error 53 names the file.
      EXPECT_EQ(CellsText(run, 16, 20, 35), std::string(35, ' '));
      // Puts a complete file in place while the script is running. The next visit must open and
      // read it anew for the checks below to pass.
      here.Write("ascii.mne", kBackspaceFile);
    });
    run.Keys({"x", "f", "u"});
    run.Then([&] {
      EXPECT_EQ(CellsText(run, 4, 41, 3), "BS ");
      EXPECT_EQ(CellsText(run, 5, 6, 10), "first line");
      EXPECT_EQ(state.file_flag, FileFlag::kNone);
    });
    EXPECT_FALSE(RunScript(run, state));
    // The code is still 8 after the error and the second lookup, which is why u could find BS
    // again.
    EXPECT_EQ(state.current_code, 9);
  }
}

}  // namespace
}  // namespace codavert
