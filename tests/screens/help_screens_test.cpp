// The help screens: each page cell for cell against its picture, the key
// line and frame, page turning with its wrap at both ends, and the keys that
// change nothing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/model/cp437.h"
#include "screens/main_screen.h"
#include "tests/support/picture_check.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/draw.h"
#include "ui/session.h"

namespace codavert {
namespace {

using testing::CellsText;
using testing::Lines;
using testing::RunScript;
using testing::ShippedDataDir;
using testing::TempDir;

// A page inside the frame: rows 3..24, columns 5..76, each row closed by
// '|'. Colours: . blank and w bright white (both 15 on 3), k black, r red
// and y yellow, all on cyan.
struct PagePicture {
  // The page's characters: 22 rows of 72 cells, in screen order, so the first character of the
  // first row belongs at row 3, column 5. Page 6 holds box-drawing characters that take several
  // bytes each in UTF-8, so a row's byte count there is larger than its cell count.
  std::string_view text;
  // One letter for each cell, in the same order as the text. "Page 1 of 6" starts 60 cells into
  // the first row and the eleven y letters start at the same offset, so both land on columns
  // 65..75. When the wording of a page moves, both strings have to move together.
  std::string_view colours;
};

// clang-format off
constexpr PagePicture kPages[] = {
    {R"(                                                            Page 1 of 6 |
 CODAVERT is a base conversion utility written for those who need       |
 to convert values from Hex to Decimal, Decimal to Hex or Binary to     |
 Hex etc.., and would like an easier way. Comes in very handy when      |
 converting information from Hex Dumps or translating communication     |
 protocols.                                                             |
                                                                        |
     Decimal is the base 10 system we use every day, numbers from 0-9.  |
 Hexadecimal is the base 16 system used by computing devices, numbers   |
             from 0-F. Where A=10, B=11, C=12, D=13, E=14 and F=15.     |
      Binary is the base 2 system also used by computing devices,       |
             numbers from 0-1.                                          |
      EBCDIC is the mainframes version of values as opposed to ASCII    |
             used by PC's and many printers. The IBM developed          |
             Extended Binary Coded Decimal Interchange Code, is used    |
             for communication between and with all IBM mini and        |
             mainframe computer equipment.                              |
       ASCII or American Standard Code for Information Interchange is   |
             the most universally used convention for the encoding of   |
             alphanumeric characters since the introduction of the PC.  |
                                                                        |
                                                                        |)",
     R"(............................................................yyyyyyyyyyy.|
.wwwwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.......|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.....|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.....|
.kkkkkkkkkk.............................................................|
........................................................................|
.wwwwwwwwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..|
.wwwwwwwwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...|
.............kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.....|
.wwwwwwwwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.......|
.............kkkkkkkkkkkkkkkkk..........................................|
.wwwwwwwwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
.............kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..........|
.............kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
.............kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk........|
.............kkkkkkkkkkkkkkkkkkkkkkkkkkkkk..............................|
.wwwwwwwwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...|
.............kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...|
.............kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..|
........................................................................|
........................................................................|)"},
    {R"( About the Program                                          Page 2 of 6 |
                                                                        |
 CODAVERT.EXE - main program                                            |
                                                                        |
    ASCII.VAL - contains all values. Must have to use CODAVERT!         |
    ASCII.MNE - contains all definitions. Must have to define Mnemonics.|
                                                                        |
 The choices available are made by pressing the RED highlighted letter  |
 or key. There is no need to press Enter when selecting these.          |
                                                                        |
 Main Menu Selections                                                   |
                                                                        |
 HeLp - gives you this help file.                                       |
                                                                        |
 Decimal - is used to enter an ASCII decimal number from 0 to 255.      |
      Type a valid number and press Enter or leave it blank and press   |
      Enter for no change. Any associated values are also displayed.    |
                                                                        |
 Hex - is used to enter an ASCII hex number from 0 to FF.               |
      Type a valid number and press Enter or leave it blank and press   |
      Enter for no change. Any associated values are also displayed.    |
      Entering a single digit will 0 fill to the left. ie.. D = 0D      |)",
     R"(.wwwwwwwwwwwwwwwww..........................................yyyyyyyyyyy.|
........................................................................|
.wwwwwwwwwwwwwkkkkkkkkkkkkkk............................................|
........................................................................|
.wwwwwwwwwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.........|
.wwwwwwwwwwwwwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk|
........................................................................|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkrrrrkkkkkkkkkkkkkkkkkk..|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..........|
........................................................................|
.wwwwwwwwwwwwwwwwwwww...................................................|
........................................................................|
.kkrkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.......................................|
........................................................................|
.rkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
........................................................................|
.rkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...............|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......|)"},
    {R"( Main Menu Selections Continued                             Page 3 of 6 |
                                                                        |
 Binary - is used to enter an ASCII binary number from 0 to 11111111.   |
      Type a valid number and press Enter or leave it blank and press   |
      Enter for no change. Any associated values are also displayed.    |
      Entering less than 8 digits will 0 fill to the left.              |
      ie.. 1010 = 00001010                                              |
                                                                        |
 Ebcdic - is used to enter an Ebcdic hex number. Because Ebcdic uses    |
      values up to 128 decimal, not all values for Ebcdic apply.        |
      Ebcdic does not use most of the IBM extended graphics characters. |
      Type a valid number and press Enter or leave it blank and press   |
      Enter for no change. Any associated values are also displayed.    |
      Entering a single digit will 0 fill to the left. ie.. C = 0C      |
                                                                        |
 Character - is used to enter keyboard characters including CTRL and ALT|
      functions of the keys. There is no need to press Enter unless it  |
      is the character you want defined. Upon typing any character on   |
      the keyboard, you will get an immediate response. Any associated  |
      values are also displayed.                                        |
                                                                        |
                                                                        |)",
     R"(.wwwwwwwwwwwwwwwwwwwwwwwwwwwwww.............................yyyyyyyyyyy.|
........................................................................|
.rkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..............|
......kkkkkkkkkkkkkkkkkkkk..............................................|
........................................................................|
.rkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk........|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......|
........................................................................|
.rkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..|
......kkkkkkkkkkkkkkkkkkkkkkkkkk........................................|
........................................................................|
........................................................................|)"},
    {R"( Main Menu Selections Continued                             Page 4 of 6 |
                                                                        |
 Mnemonic - The ANSI standard breaks the ASCII control character        |
      group into three subgroups. Communication Controls, Format        |
      Effectors, and Information Effectors. There are also Special      |
      Control characters. Type a valid Mnemonic and press Enter or      |
      leave it blank and press Enter for no change. Any associated      |
      values are also displayed. (See Mnemonics Defined)                |
                                                                        |
 PrinT- will print the entire 256 character chart to your printer.      |
                                                                        |
 Quit - will exit this program and return you to DOS.                   |
                                                                        |
 HeX-Chart - will display an ASCII hex chart on the screen with all     |
      256 characters. The left hand column is the first digit while the |
      top row is the second digit. ie.. 0D where 0 = left, D = top.     |
                                                                        |
 BInary-Chart - will display an ASCII binary chart on the screen        |
      with all 256 characters. The top row are the first four digits    |
      while the left column are the last four digits.                   |
      ie.. 01100111 where 0110 = top, 0111 = left.                      |
                                                                        |)",
     R"(.wwwwwwwwwwwwwwwwwwwwwwwwwwwwww.............................yyyyyyyyyyy.|
........................................................................|
.rkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk........|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk........|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk................|
........................................................................|
.kkkkrkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......|
........................................................................|
.rkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...................|
........................................................................|
.kkrkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.....|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.....|
........................................................................|
.krkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk........|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...................|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......................|
........................................................................|)"},
    {R"( Main Menu Selections Continued                             Page 5 of 6 |
                                                                        |
 Next - will increment the chart and all associated values.             |
      When the highest value is reached, it will wrap to the lowest.    |
                                                                        |
 Previous - will decrement the chart and all associated values.         |
      When the lowest value is reached, it will wrap to the highest.    |
                                                                        |
 Mnemonic-DeFinition - will define the Mnemonic currently displayed,    |
      or allow you to select from the list. Each control character      |
      is defined as to its group and purpose.                           |
                                                                        |
 Run-Command - allows you to run a DOS Shell without removing           |
      CODAVERT from memory. After completing your tasks in DOS, type    |
      EXIT to return to CODAVERT.                                       |
                                                                        |
                                                                        |
                                                                        |
                                                                        |
                                                                        |
                                                                        |
                                                                        |)",
     R"(.wwwwwwwwwwwwwwwwwwwwwwwwwwwwww.............................yyyyyyyyyyy.|
........................................................................|
.rkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.............|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
........................................................................|
.rkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.........|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
........................................................................|
.kkkkkkkkkkkrkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk......|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...........................|
........................................................................|
.rkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...........|
......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk....|
......kkkkkkkkkkkkkkkkkkkkkkkkkkk.......................................|
........................................................................|
........................................................................|
........................................................................|
........................................................................|
........................................................................|
........................................................................|
........................................................................|)"},
    {R"(  Sample Conversion Chart                                   Page 6 of 6 |
 ┌──────┬──────┬──────┬──────┬──────┬──────┬──────┬──────┐              |
 │   7  │    6 │    5 │    4 │    3 │    2 │    1 │     0│<- POWER of 2 |
 │  2   │   2  │   2  │   2  │   2  │   2  │   2  │    2 │<─ BASE 2     |
 ├──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤              |
 │ 128  │  64  │  32  │  16  │   8  │   4  │   2  │   1  │<─┬DEC WEIGHT |
 ╞══════╪══════╪══════╪══════╪══════╪══════╪══════╪══════╡  │           |
 │  0   │   1  │   0  │   0  │   0  │   0  │   0  │   1  │<─1=DEC VALUE |
 └──────┴──────┴──────┴──────┴──────┴──────┴──────┴──────┘              |
 └──────── 64 ─────────────────── + ───────────────── 1 ─┘   =DEC 65    |
 └──────────────────── 1 BYTE = 8 BITS ──────────────────┘   =CHR  A    |
 ┌──────┬──────┬──────┬──────┬──────┬──────┬──────┬──────┐              |
 │   3  │    2 │    1 │    0 │    3 │    2 │    1 │    0 │<─ POWER of 2 |
 │  2   │   2  │   2  │   2  │   2  │   2  │   2  │   2  │<─ BASE 2     |
 ├──────┼──────┼──────┼──────┼──────┼──────┼──────┼──────┤              |
 │  8   │   4  │   2  │   1  │   8  │   4  │   2  │   1  │<─┬HEX WEIGHT |
 ╞══════╪══════╪══════╪══════╪══════╪══════╪══════╪══════╡  │           |
 │  0   │   1  │   0  │   0  │   0  │   0  │   0  │   1  │<─1=HEX VALUE |
 └──────┴──────┴──────┴──────┴──────┴──────┴──────┴──────┘              |
 └───────── 4 ──────────────┘ └────────────────────── 1 ─┘   =HEX 41    |
 └─── 1 NIBBLE = 4 BITS ────┘ └─── 1 NIBBLE = 4 BITS ────┘   =CHR  A    |
 └───────────────── 2 NIBBLES = 1 BYTE ──────────────────┘              |)",
     R"(..wwwwwwwwwwwwwwwwwwwwwww...................................yyyyyyyyyyy.|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..............|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.....|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..............|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...........|
.kkkkkkkkkkkwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwkkkkkkkkkkkkkkkk.|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..............|
.wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww....|
.wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww....|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..............|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.....|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..............|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...........|
.kkkkkkkkkkkwkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkwkkkkkkkkkkkkkkkk.|
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..............|
.wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww....|
.wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww....|
.wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww..............|)"},
};
// clang-format on

// The colour a picture letter stands for.
Attr ColourOf(char c) {
  // Turns one picture letter into the attribute its cell must have, foreground first and
  // background second. The background is 3 in each case because the inside of the frame is one
  // cyan field, so a letter selects only the foreground.
  switch (c) {
    case 'k':
      // Black carries the running text and also the table lines on page 6.
      return {0, 3};
    case 'r':
      // Red marks the letter that selects a menu item, so its exact place in the row counts. For
      // "HeLp" the picture has kkrk, which puts red on the L, the key the tests press to open
      // help. The word RED on page 2 is drawn in this colour too.
      return {4, 3};
    case 'y':
      // In the pictures yellow is used only for "Page n of 6" at the right end of the first row.
      return {14, 3};
    default:
      // Both '.' and 'w' end up here. The two letters let a reader of a picture tell headings from
      // the empty field around them, while the comparison sees one and the same attribute.
      return {15, 3};
  }
}

// Checks the inside of the frame against a page's picture.
void ExpectPage(const ScriptedConsole& con, int page) {
  // Pages count from 1 and the array from 0, so page 1 reads kPages[0] and page 6 reads kPages[5].
  // The index is used as it comes, so callers must pass 1..6.
  const PagePicture& pic = kPages[page - 1];
  // Each row's closing '|' only marks where the frame's inside ends.
  const auto inside = [](std::string_view picture) {
    // Collects the rows again without their closing mark. The last row gets a newline as well,
    // although the raw strings end without one.
    std::string out;
    for (const auto& line : Lines(picture)) {
      // The cut below drops the last byte whatever it is, so a row that lost its mark would lose a
      // real cell; this check reports such a row. It has to be an EXPECT, because the ASSERT
      // macros return without a value and do not compile in a lambda that returns a string.
      EXPECT_EQ(line.back(), '|');
      // Cutting a single byte is right even on the rows with box-drawing characters, since '|' is
      // one byte in UTF-8. The blanks in front of the mark stay, so the cells to the right of the
      // text are compared too and leftovers of a longer page would show up.
      out += line.substr(0, line.size() - 1) + "\n";
    }
    return out;
  };
  // Rows 3..24 make 24 - 3 + 1 = 22 rows, the full height inside the frame, so a picture with a
  // row lost or added stops here before it is compared. A failed ASSERT leaves only this function;
  // the callback that called it and the rest of the script still go on.
  ASSERT_EQ(Lines(pic.text).size(), 22u);
  // The start at row 3, column 5 is the first cell inside the frame, whose border lies on row 2
  // and column 4. ColourOf is handed over to translate the letters, and the label tells which page
  // failed when several are checked in one run.
  testing::ExpectPicture(con, 3, 5, inside(pic.text), inside(pic.colours), ColourOf,
                         "page " + std::to_string(page));
}

// The page number shown in the corner of the frame.
std::string PageShown(const ScriptedConsole& con) {
  // "Page 1 of 6" is 11 cells long and fills columns 65..75 of the first row inside the frame,
  // which leaves column 76 blank. Reading just these cells tells the pages apart without comparing
  // a whole picture.
  return CellsText(con, 3, 65, 11);
}

// The common start of the help tests. GoogleTest builds a new fixture for each test, so keys,
// screen contents and session state never carry over from one test to the next.
struct HelpTest : ::testing::Test {
  // The members are already built when this body runs, so the console can be given its data
  // directory here. It applies only to con; a test that makes a console of its own has to set the
  // directory again.
  HelpTest() { con.SetDataDir(ShippedDataDir()); }
  // Declared first, so it is built before the console and the session and destroyed after them.
  TempDir dir;
  // Takes the script, keys and callbacks in the order they are to happen, and afterwards holds the
  // screen the program drew. A callback sees the screen as the keys queued before it have left it.
  ScriptedConsole con;
  // Handed to RunScript together with the console, so the program works on this object and a test
  // can look at it during and after the run.
  Session st;
};

// Walks forward through all six pages in a single visit, so each page from the second on is drawn
// over the one before it. A page that left cells of its predecessor standing would fail its
// picture.
TEST_F(HelpTest, EveryPageMatchesItsPicture) {
  // The space dismisses the start screen and the l opens help from the main screen, which is why
  // nearly every script here begins with this pair.
  con.Keys({" ", "l"});
  // The loop only queues steps, a check followed by a key for each page. Nothing is compared until
  // RunScript plays the queue.
  for (int page = 1; page <= 6; ++page) {
    // The page number is captured by value because the callback runs after the loop has ended,
    // when the loop variable no longer exists. The fixture's members outlive the run and can be
    // reached by reference.
    con.Then([&, page] { ExpectPage(con, page); });
    // The key comes after the check, so page 1 is checked as help opened it. The sixth press, on
    // page 6, wraps to page 1 again, and no check follows it.
    con.Key("n");
  }
  // Plays the whole queue against the program. Anything a callback refers to must still be alive
  // at this call, and results that callbacks store can be read only after it.
  EXPECT_FALSE(RunScript(con, st));
}

// Checks what surrounds the page: the key line on row 1, the border on row 2 and row 25, and the
// cells right of the frame.
TEST_F(HelpTest, KeyLineAndFrame) {
  // Opens help with a capital L, where the other tests use the small letter, so both cases of the
  // key are covered.
  con.Keys({" ", "L"});
  con.Then([&] {
    // The texts end at column 39: two blanks, 21 cells for the ESC text, two blanks, Next on
    // 26..29, two blanks and Previous on 32..39. The 41 blanks fill the row up to column 80.
    EXPECT_EQ(con.RowText(1), "  ESC to Return to Menu  Next  Previous" + std::string(41, ' '));
    // Columns count from 1 to 80, as in the calls that read the screen. Each one is checked,
    // blanks included, because a blank's foreground colour cannot be seen in the row text.
    for (int c = 1; c <= 80; ++c) {
      // The blanks around the texts keep the red of the first write.
      const bool red = c <= 5 || c == 26 || c == 32 || c >= 40;
      // Red 4 falls on columns 1..5 with ESC, on the N at 26, on the P at 32 and on the blanks
      // from 40 on; everything else is black 0, and the background is 7 throughout. The cast is
      // needed because red is known only at run time, and braces do not allow narrowing an int
      // that is not a constant.
      EXPECT_EQ(con.screen().At(1, c).attr, (Attr{static_cast<std::uint8_t>(red ? 4 : 0), 7}))
          << "col " << c;
    }
    // The top border runs from column 4 to 77, which is 1 + 28 + 16 + 28 + 1 = 74 cells, with the
    // title in the exact middle. The count given to CellsText is in cells, not in bytes of the
    // string.
    EXPECT_EQ(CellsText(con, 2, 4, 74),
              "╔" + Rep(28, "═") + "[ Help Screens ]" + Rep(28, "═") + "╗");
    // The bottom row starts one column left of the frame: a blank at 3, the corner at 4, 72 line
    // cells on 5..76, the other corner at 77 and two solid blocks on 78 and 79. That is 77 cells.
    EXPECT_EQ(CellsText(con, 25, 3, 77), " ╚" + Rep(72, "═") + "╝██");
    // The corner stands for the frame's colour, bright white on black, in contrast to the cyan
    // field inside.
    EXPECT_EQ(con.screen().At(2, 4).attr, (Attr{15, 0}));
    // Column 78 is the first one to the right of the border. Code 186 is the double vertical line
    // in code page 437, part of the main screen drawn earlier; the shadow turns it to 8 on 0 but
    // keeps the character.
    EXPECT_EQ(con.screen().At(14, 78), (Cell{186, {8, 0}}));
  });
  EXPECT_FALSE(RunScript(con, st));
}

// Follows the page number through short key sequences, each starting from page 1 of a freshly
// opened help screen.
TEST_F(HelpTest, PagesTurnAndWrapAtBothEnds) {
  struct Case {
    // The keys pressed after help is open; the two that open it are not listed.
    std::vector<std::string> keys;
    // The page that must be showing once all the keys are handled, counted from 1.
    int page;
  };
  // One p on page 1 goes to 6 and a second to 5. Six n presses run 2, 3, 4, 5, 6 and then 1, while
  // p followed by n crosses the wrap and comes back, 1 to 6 to 1. Capitals and small letters are
  // mixed because both must turn the page.
  const Case cases[] = {
      {{"n"}, 2},      {{"N", "N", "n"}, 4}, {{"p"}, 6},
      {{"P", "P"}, 5}, {{"n", "p"}, 1},      {{"n", "n", "n", "n", "n", "n"}, 1},
      {{"p", "n"}, 1},
  };
  for (const Case& tc : cases) {
    // Each case has its own console and session, because a case has to begin at the start screen
    // with page 1 still ahead. The fixture's con and st are not used here.
    ScriptedConsole run;
    run.SetDataDir(ShippedDataDir());
    Session state;
    run.Keys({" ", "l"});
    for (const auto& k : tc.keys) run.Key(k);
    // Lives outside the callback so that it can be filled during the run and compared after it. If
    // the callback were never reached it would stay empty and the comparison would fail.
    std::string shown;
    run.Then([&] { shown = PageShown(run); });
    EXPECT_FALSE(RunScript(run, state));
    // The comparison is made here rather than in the callback, and the keys are added to the
    // message so that a failure names its case.
    EXPECT_EQ(shown, "Page " + std::to_string(tc.page) + " of 6")
        << ::testing::PrintToString(tc.keys);
  }
}

// Uses a mark painted over the frame to tell whether a page turn draws the frame again: the mark
// survives the step to page 2 and is gone after the wrap from page 6 to page 1.
TEST_F(HelpTest, OnlyPageOneDrawsTheFrameAgain) {
  con.Keys({" ", "l"});
  // Puts the mark on the top left corner of the frame, directly on the screen and past the
  // program. The corner lies outside the page area, so drawing a page's text does not touch it.
  con.Then([&] { con.screen().SetCell(2, 4, '#', Attr{}); });
  con.Key("n");
  con.Then([&] { EXPECT_EQ(con.screen().At(2, 4).code, '#') << "page 2 kept the frame"; });
  // Four presses lead from page 2 to page 6, the last page before the wrap.
  for (int i = 0; i < 4; ++i) con.Key("n");
  // Confirms the starting point of the wrap, since a miscounted step would make the checks after
  // it meaningless. In a callback a failed ASSERT ends only that callback, not the script.
  con.Then([&] { ASSERT_EQ(PageShown(con), "Page 6 of 6"); });
  con.Key("n");
  con.Then([&] {
    EXPECT_EQ(PageShown(con), "Page 1 of 6");
    // Code 201 is the double top left corner in code page 437. Seeing it again in bright white on
    // black proves that the mark was painted over.
    EXPECT_EQ(con.screen().At(2, 4), (Cell{201, {15, 0}}));
    // The page itself must be complete after the wrap too, not just the frame around it.
    ExpectPage(con, 1);
  });
  EXPECT_FALSE(RunScript(con, st));
}

// Presses keys that have no meaning on a help page, among them some that do work on the main
// screen, and expects the screen to stay untouched.
TEST_F(HelpTest, OtherKeysChangeNothing) {
  // Shared by two callbacks, one that stores the value and one that compares it, so it has to live
  // in the test body.
  std::uint64_t before = 0;
  // Two presses of n lead to page 3, a page in the middle, where a turn in either direction would
  // change the number shown.
  con.Keys({" ", "l", "n", "n"});
  // The value has to be taken inside the script, because page 3 is not drawn until the keys before
  // it have been handled.
  con.Then([&] { before = con.screen().Generation(); });
  // Up and PgDn are included because only n and p turn pages here. Esc is left out since it closes
  // the screen.
  con.Keys({"x", "\r", key::Extended(scan::kUp), key::Extended(scan::kPgDn), "1", " ", "", "q"});
  con.Then([&] {
    // The generation serves as the measure of change for the whole screen, so no cells need to be
    // compared one by one. The page number below ties the result to page 3.
    EXPECT_EQ(con.screen().Generation(), before);
    EXPECT_EQ(PageShown(con), "Page 3 of 6");
  });
  EXPECT_FALSE(RunScript(con, st));
}

// Leaves help from page 3 and opens it again, to show that the page last read is not remembered
// between visits.
TEST_F(HelpTest, EscReturnsToTheMainScreenAndTheNextVisitStartsAtPageOne) {
  con.Keys({" ", "l", "n", "n", "\x1b"});
  // The top row holds the main menu bar again in place of the help key line.
  con.Then([&] { EXPECT_EQ(con.RowText(1), kTopMenuBar); });
  // The start screen is gone by now, so the second visit needs no space in front of the l.
  con.Key("l");
  con.Then([&] {
    EXPECT_EQ(PageShown(con), "Page 1 of 6");
    // The whole page is compared because it is drawn over the main screen this time, so cells left
    // from there would show.
    ExpectPage(con, 1);
  });
  EXPECT_FALSE(RunScript(con, st));
}

}  // namespace
}  // namespace codavert
