// The program's spine on the scripted console: the start screen, the main
// screen cell for cell, the dispatch of command keys, Next and Previous with
// their wrap, the exit screen and the error box.
#include "core/program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "console/model/cp437.h"
#include "tests/support/picture_check.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

namespace codavert {
namespace {

using testing::ExpectPicture;
using testing::Lines;
using testing::RunScript;
using testing::ShippedDataDir;
using testing::TempDir;

// The finished main screen; hh:mm am, mm/dd/yy and the letters of row 20
// stand for the clock and the seven views of the current code.
constexpr std::string_view kMainPicture =
    R"(  HeLp  Decimal  Hexadecimal  Binary  Ebcdic  Character  Mnemonic  PrinT  Quit  
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒╔══════════════[ CODAVERT SET ]══════════════╗▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║                                            ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║    CODAVERT Conversion Utility Ver 1.1  ▄  ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║   Decimal <-> Hex <-> Binary <-> Ebcdic █  ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║               Dec = 0 to 255            █  ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║               Hex = 0 to FF             █  ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║             Bin = 0 to 11111111         █  ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒║   ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀  ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒╚═[ hh:mm am ]══════════════════[ mm/dd/yy ]═╝▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
╔══════════╦══════════╦═════════════╦═══════════╦════════╦═════════╦═════════╗▒▒
║          ║          ║             ║           ║        ║         ║         ║▒▒
║  ASCII ▄ ║  ASCII ▄ ║   ASCII   ▄ ║  EBCDIC ▄ ║        ║         ║         ║▒▒
║   Dec  █ ║   Hex  █ ║   Binary  █ ║   Hex   █ ║  Chr ▄ ║  Mnem ▄ ║  Ctrl ▄ ║▒▒
║  ▀▀▀▀▀▀▀ ║  ▀▀▀▀▀▀▀ ║  ▀▀▀▀▀▀▀▀▀▀ ║  ▀▀▀▀▀▀▀▀ ║  ▀▀▀▀▀ ║  ▀▀▀▀▀▀ ║  ▀▀▀▀▀▀ ║▒▒
╟──────────╫──────────╫─────────────╫───────────╫────────╫─────────╫─────────╢▒▒
║          ║          ║             ║           ║        ║         ║         ║▒▒
║ ddddddd▄ ║ hhhhhhh▄ ║ bbbbbbbbbb▄ ║ eeeeeeee▄ ║ ccccc▄ ║ mmmmmm▄ ║ kkkkkk▄ ║▒▒
║  ▀▀▀▀▀▀▀ ║  ▀▀▀▀▀▀▀ ║  ▀▀▀▀▀▀▀▀▀▀ ║  ▀▀▀▀▀▀▀▀ ║  ▀▀▀▀▀ ║  ▀▀▀▀▀▀ ║  ▀▀▀▀▀▀ ║▒▒
╚══════════╩══════════╩═════════════╩═══════════╩════════╩═════════╩═════════╝▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
   HeX-Chart  BInary-Chart  Next  Previous  Mnemonic-DeFinition  Run-Command    )";

// Colours of the main screen: S shade 0 on 3, F frame 15 on 0, D frame shadow
// 8 on 0, I inside 0 on 7, B boxes 14 on 1, V value boxes 0 on 2, R command
// letters 4 on 7.
constexpr std::string_view kMainColours =
    R"(IIIIRIIIRIIIIIIIIRIIIIIIIIIIIIRIIIIIIIRIIIIIIIRIIIIIIIIIIRIIIIIIIIIIIIIRIIRIIIII
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSFIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIFDDSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSFIIBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBIIIFDDSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSFIIBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBIIIFDDSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSFIIBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBIIIFDDSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSFIIBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBIIIFDDSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSFIIBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBIIIFDDSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSFIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIFDDSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFDDSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDSSSSSSSSSSSSSSSSS
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSS
FIIIIIIIIIIFIIIIIIIIIIFIIIIIIIIIIIIIFIIIIIIIIIIIFIIIIIIIIFIIIIIIIIIFIIIIIIIIIFDD
FIBBBBBBBIIFIBBBBBBBIIFIBBBBBBBBBBIIFIBBBBBBBBIIFIIIIIIIIFIIIIIIIIIFIIIIIIIIIFDD
FIBBBBBBBIIFIBBBBBBBIIFIBBBBBBBBBBIIFIBBBBBBBBIIFIBBBBBIIFIBBBBBBIIFIBBBBBBIIFDD
FIIIIIIIIIIFIIIIIIIIIIFIIIIIIIIIIIIIFIIIIIIIIIIIFIIIIIIIIFIIIIIIIIIFIIIIIIIIIFDD
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFDD
FIIIIIIIIIIFIIIIIIIIIIFIIIIIIIIIIIIIFIIIIIIIIIIIFIIIIIIIIFIIIIIIIIIFIIIIIIIIIFDD
FIVVVVVVVIIFIVVVVVVVIIFIVVVVVVVVVVIIFIVVVVVVVVIIFIVVVVVIIFIVVVVVVIIFIVVVVVVIIFDD
FIIIIIIIIIIFIIIIIIIIIIFIIIIIIIIIIIIIFIIIIIIIIIIIFIIIIIIIIFIIIIIIIIIFIIIIIIIIIFDD
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFDD
SSDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
IIIIIRIIIIIIIIIRIIIIIIIIIIIIRIIIIIRIIIIIIIIIIIIIIIIIIIIRIIIIIIIIIRIIIIIIIIIIIIII)";

// The colours of the letters of kMainColours.
Attr MainColour(char letter) {
  switch (letter) {
    case 'S':
      return {0, 3};
    case 'F':
      return {15, 0};
    case 'D':
      return {8, 0};
    case 'B':
      return {14, 1};
    case 'V':
      return {0, 2};
    case 'R':
      return {4, 7};
    default:  // 'I'
      return {0, 7};
  }
}

// Replaces a placeholder run in a picture line.
void Fill(std::string& line, std::string_view placeholder, std::string_view text) {
  auto at = line.find(placeholder);
  ASSERT_NE(at, std::string::npos) << placeholder;
  line.replace(at, placeholder.size(), text);
}

// The main screen expected for a code-table row, at the console's time.
std::vector<std::string> ExpectedMainScreen(const Session& st, std::string_view time,
                                            std::string_view date) {
  auto lines = Lines(kMainPicture);
  Fill(lines[10], "hh:mm am", time);
  Fill(lines[10], "mm/dd/yy", date);
  const std::pair<std::string_view, View> views[] = {
      {"ddddddd", View::kDecimal}, {"hhhhhhh", View::kHex},     {"bbbbbbbbbb", View::kBinary},
      {"eeeeeeee", View::kEbcdic}, {"ccccc", View::kCharacter}, {"mmmmmm", View::kMnemonic},
      {"kkkkkk", View::kControl},
  };
  for (const auto& [ph, v] : views)
    Fill(lines[19], ph, Utf8FromCp437(st.codes.ViewText(st.current_code, v)));
  return lines;
}

// Checks all 2000 cells of the main screen, glyphs and colours.
void ExpectMainScreen(const ScriptedConsole& con, const Session& st, std::string_view time,
                      std::string_view date) {
  std::string picture;
  for (const auto& line : ExpectedMainScreen(st, time, date)) picture += line + "\n";
  ExpectPicture(con, 1, 1, picture, kMainColours, MainColour);
  EXPECT_FALSE(con.screen().CursorVisible());
}

// A console with the shipped data and a fixed clock.
struct Fixture : ::testing::Test {
  Fixture() {
    con.SetDataDir(ShippedDataDir());
    con.time = "21:07:45";
    con.date = "07-04-2003";
  }
  // Marks a cell that only a redraw of the main screen puts back.
  void Scribble() { con.screen().SetCell(5, 30, '#', Attr{}); }
  bool Scribbled() const { return con.screen().At(5, 30).code == '#'; }
  // count cells of a row from a column, as UTF-8.
  std::string Text(int row, int col, int count) const {
    return testing::CellsText(con, row, col, count);
  }

  TempDir dir;
  ScriptedConsole con;
  Session st;
};

using SpineTest = Fixture;

TEST_F(SpineTest, StartScreenShowsTheProgressBoxAndWaitsForAKey) {
  con.Key("");  // one empty poll: the start screen is complete by then
  con.Then([&] {
    EXPECT_EQ(Text(2, 25, 29), "CODAVERT - Conversion Utility");
    EXPECT_EQ(con.screen().At(1, 1), (Cell{177, {0, 3}}));
    EXPECT_EQ(con.screen().At(1, 2), (Cell{201, {0, 7}}));
    EXPECT_EQ(con.screen().At(1, 79), (Cell{187, {0, 7}}));
    EXPECT_EQ(con.screen().At(19, 2), (Cell{200, {0, 7}}));
    EXPECT_EQ(con.screen().At(3, 77), (Cell{219, {0, 7}}));
    EXPECT_EQ(con.screen().At(18, 5), (Cell{223, {0, 7}}));
    EXPECT_EQ(con.screen().At(18, 4), (Cell{' ', {0, 7}}));
    EXPECT_EQ(con.screen().At(4, 3), (Cell{' ', {7, 1}}));
    EXPECT_EQ(con.screen().At(2, 25), (Cell{'C', {15, 1}}));
    EXPECT_EQ(Text(3, 34, 11), "Version 1.1");
    EXPECT_EQ(con.screen().At(3, 34).attr, (Attr{15, 1}));
    // Progress box with the last count, and the prompt.
    EXPECT_EQ(Text(22, 20, 40), "║     READING IN ASCII VALUES   255    ║");
    EXPECT_EQ(con.screen().At(22, 50).attr, (Attr{14, 1}));
    EXPECT_EQ(con.screen().At(24, 24), (Cell{223, {0, 7}}));
    EXPECT_EQ(con.screen().At(23, 57), (Cell{219, {0, 7}}));
    EXPECT_EQ(Text(23, 27, 26), "Strike any key to continue");
    EXPECT_EQ(con.screen().At(23, 27).attr, (Attr{12, 1}));
    EXPECT_EQ(Text(25, 20, 40), "╚══════════════════════════════════════╝");
    EXPECT_FALSE(con.screen().CursorVisible());
  });
  EXPECT_FALSE(RunScript(con, st));
}

TEST_F(SpineTest, MainScreenIsDrawnCellForCell) {
  con.Keys({"q"});  // dismisses the start screen; not taken as Quit
  con.Then([&] { ExpectMainScreen(con, st, " 9:07 pm", "07/04/03"); });
  EXPECT_FALSE(RunScript(con, st));
  EXPECT_EQ(st.current_code, 1);
}

TEST_F(SpineTest, NextAndPreviousWrapAndDoNotRedraw) {
  con.Key(" ");
  con.Then([&] { Scribble(); });
  con.Keys({"P"});
  con.Then([&] {
    EXPECT_EQ(st.current_code, 256);
    EXPECT_TRUE(Scribbled());
    con.screen().SetCell(5, 30, 'C', Attr{14, 1});
    ExpectMainScreen(con, st, " 9:07 pm", "07/04/03");
    Scribble();
  });
  con.Keys({"n"});
  con.Then([&] { EXPECT_EQ(st.current_code, 1); });
  con.Keys({"N", "N"});
  con.Then([&] {
    EXPECT_EQ(st.current_code, 3);
    EXPECT_EQ(Text(20, 1, 12), "║     2  ▄ ║");
    EXPECT_TRUE(Scribbled());
  });
  con.Keys({"p"});
  con.Then([&] { EXPECT_EQ(st.current_code, 2); });
  EXPECT_FALSE(RunScript(con, st));
}

TEST_F(SpineTest, KeysThatAreNoCommandRedrawTheMainScreen) {
  const std::string keys[] = {"z",
                              "7",
                              "\x1b",
                              "\r",
                              key::Extended(scan::kUp),
                              key::Extended(scan::kF1),
                              std::string(1, 'Q' + 1)};
  con.Key(" ");
  for (const auto& k : keys) {
    con.Then([&] { Scribble(); });
    con.Key(k);
    con.Then([&, k] {
      EXPECT_FALSE(Scribbled()) << "key " << int(static_cast<unsigned char>(k.back()));
      EXPECT_EQ(st.current_code, 1);
    });
  }
  EXPECT_FALSE(RunScript(con, st));
}

TEST_F(SpineTest, RowBelowShowsTheUnicodeLineOfTheMainScreenOnly) {
  const auto below = [&] {
    std::string codes;
    for (const Cell& cell : con.screen().RowBelow()) codes += static_cast<char>(cell.code);
    return codes;
  };
  con.Key("");
  con.Then([&] { EXPECT_EQ(below(), ""); });  // the start screen
  con.Key(" ");
  con.Then(
      [&] { EXPECT_EQ(below(), "U+0000 " + std::string(1, '\0') + " NULL  UTF-8 00  octal 000"); });
  con.Key("N");
  con.Then([&] {
    EXPECT_EQ(below(), "U+263A \x01 WHITE SMILING FACE  UTF-8 E2 98 BA  octal 001  &#x263A;");
  });
  con.Keys({"p", "P"});
  con.Then(
      [&] { EXPECT_EQ(below(), "U+00A0 \xff NO-BREAK SPACE  UTF-8 C2 A0  octal 377  &nbsp;"); });
  con.Keys({"D", "1", "8", "1", "\r"});
  con.Then([&] {
    // A name too long for the row is cut short, visibly.
    EXPECT_EQ(
        below(),
        "U+2561 \xb5 BOX DRAWINGS VERTICAL SINGLE AND...  UTF-8 E2 95 A1  octal 265  &boxvL;");
    EXPECT_EQ(below().size(), 80u);
  });
  // The charts have no Unicode line; back on the main screen it returns.
  con.Key("X");
  con.Then([&] { EXPECT_EQ(below(), ""); });
  con.Key("\x1b");
  con.Then([&] { EXPECT_EQ(below().substr(0, 7), "U+2561 "); });
  con.Key("i");
  con.Then([&] { EXPECT_EQ(below(), ""); });
  con.Key("\x1b");
  con.Key("Q");
  EXPECT_TRUE(RunScript(con, st));
  EXPECT_EQ(below(), "");
}

TEST_F(SpineTest, QuitLeavesTheExitScreen) {
  con.Keys({" ", "N", "Q"});
  EXPECT_TRUE(RunScript(con, st));
  EXPECT_EQ(Text(1, 25, 29), "CODAVERT - Conversion Utility");
  EXPECT_EQ(Text(2, 33, 11), "Version 1.1");
  EXPECT_EQ(con.screen().At(1, 25).attr, (Attr{3, 0}));
  EXPECT_EQ(con.screen().At(25, 80), (Cell{' ', {3, 0}}));
  EXPECT_EQ(Text(1, 1, 24), std::string(24, ' '));
  EXPECT_EQ(con.RowText(3), std::string(80, ' '));
}

TEST_F(SpineTest, LowerCaseQuitsToo) {
  con.Keys({" ", "q"});
  EXPECT_TRUE(RunScript(con, st));
}

TEST_F(SpineTest, ClockLineKeepsCurrentWhileWaiting) {
  con.Keys({" ", ""});
  con.Then([&] {
    con.time = "00:30:00";
    con.date = "01-02-2000";
  });
  con.Key("");
  con.Then([&] { EXPECT_EQ(Text(11, 16, 46), "╚═[ 12:30 am ]══════════════════[ 01/02/00 ]═╝"); });
  EXPECT_FALSE(RunScript(con, st));
}

TEST_F(SpineTest, TheClockLineIsCurrentBeforeTheMainLoopWaitsAgain) {
  // An entry, and a key that is no command, that each take the clock past
  // midnight: the wait that follows shows the new time and date before it
  // waits, not at the next minute.
  con.time = "23:59:56";
  con.date = "12-31-1999";
  con.Keys({" ", "d", "6"});
  con.Then([&] {
    con.time = "00:00:01";
    con.date = "01-01-2000";
  });
  con.Key(std::string(key::kEnter));
  con.Then([&] { EXPECT_EQ(Text(11, 20, 38), "12:00 am ]══════════════════[ 01/01/00"); });
  con.Key("c");
  con.Then([&] { con.time = "00:01:00"; });
  con.Key("7");
  con.Then([&] { EXPECT_EQ(Text(11, 20, 8), "12:01 am"); });
  EXPECT_FALSE(RunScript(con, st));
}

// The error box over the start screen, then the exit screen.
struct ErrorBoxTest : Fixture {
  void ExpectBox(const std::string& error_row, const std::string& message_row) {
    EXPECT_EQ(Text(13, 16, 48), "╔══════════════════════════════════════════════╗");
    EXPECT_EQ(Text(14, 16, 50), error_row);
    EXPECT_EQ(Text(16, 16, 50), message_row);
    EXPECT_EQ(Text(18, 16, 50), "║         Press any key to Continue...         ║  ");
    EXPECT_EQ(Text(19, 16, 50), "╚══════════════════════════════════════════════╝  ");
    EXPECT_EQ(Text(20, 18, 48), std::string(48, ' '));
    EXPECT_EQ(con.screen().At(13, 16).attr, (Attr{15, 4}));
    EXPECT_EQ(con.screen().At(14, 35).attr, (Attr{14, 4}));
    EXPECT_EQ(con.screen().At(14, 64).attr, (Attr{7, 0}));
    EXPECT_EQ(con.screen().At(20, 18).attr, (Attr{7, 0}));
    ASSERT_EQ(con.tones.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
      EXPECT_EQ(con.tones[i], (std::pair<int, double>{i % 2 ? 859 : 523, 1.5}));
    }
  }
};

TEST_F(ErrorBoxTest, MissingValueFileShowsError53AndEnds) {
  TempDir empty_data;
  con.SetDataDir(empty_data.path().string());
  con.Then([&] {
    ExpectBox("║                  Error  53                   ║  ",
              "║        Bad or Missing ASCII.VAL file!        ║  ");
    // No number reached the progress box, which lies below the error box.
    EXPECT_EQ(Text(22, 23, 34), "   READING IN ASCII VALUES        ");
  });
  con.Key("x");
  EXPECT_TRUE(RunScript(con, st));
  EXPECT_EQ(Text(1, 25, 29), "CODAVERT - Conversion Utility");
}

TEST_F(ErrorBoxTest, ShortValueFileShowsError62AfterCount254) {
  std::string text;
  {
    TempDir reader;  // a place to read the shipped file from
    std::ifstream in(ShippedDataDir() + "/ascii.val", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Drop the last field: 1791 fields.
  text.erase(text.find_last_of(','));
  dir.Write("ascii.val", text);
  con.Then([&] {
    ExpectBox("║                  Error  62                   ║  ",
              "║                                              ║  ");
    EXPECT_EQ(Text(22, 50, 7), "  254  ");
  });
  con.Key("x");
  EXPECT_TRUE(RunScript(con, st));
}

}  // namespace
}  // namespace codavert
