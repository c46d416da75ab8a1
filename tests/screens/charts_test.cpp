// The hex chart and the binary chart: every cell of each chart against its
// picture (the main screen's cells around it included) in glyph and colour,
// the headings and labels leading to the right codes, and the key wait that
// only Esc ends, after which the main screen is back with the same code.
#include "screens/charts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/model/cp437.h"
#include "screens/main_screen.h"
#include "tests/support/picture_check.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

namespace codavert {
namespace {

using testing::CellsText;
using testing::Lines;
using testing::RunScript;
using testing::ShippedDataDir;
using testing::TempDir;

// A finished chart as the user sees it. Colours, one letter a cell:
// w black on white, r red on white, F bright white on black, Y yellow on
// blue, c black on cyan, G black on green, g grey on black. The cell of code
// 255 shows a blank but holds code 255.
struct ChartPicture {
  const char* name;
  // The key that opens the chart from the main screen.
  std::string key;
  // Twenty-five lines of 80 characters in UTF-8, row 1 first. Since parts of the main screen show
  // at the edges, a change to its layout there means changing these pictures as well.
  std::string_view text;
  // One letter for each cell, in the same rows and columns as the text, so the two must be edited
  // together.
  std::string_view colours;
  // Screen row and column, counted from 1. In the hex chart code 0 is in row 8, its heading is in
  // column 14, and the headings are 4 columns apart, so code 255 is at row 8 + 15 = 23 and column
  // 14 + 15 * 4 = 74.
  int blank_row;
  int blank_col;
};

// clang-format off
const ChartPicture kCharts[] = {
    {"hex chart", "x", R"(  ESC to Return to Menu                                                         
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒╔═══════╤═══════════════════[ CODAVERT HEX CHART ]═════════════════════════╗▒▒
▒▒║  HEX  │                                                                  ║▒▒
▒▒║  00 → │  0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F   ║▒▒
▒▒║  ↓    │                                                                  ║▒▒
▒▒╟───────┼──────────────────────────────────────────────────────────────────╢▒▒
▒▒║  0    │ NUL SOH STX ETX EOT ENQ ACK BEL BS  HT  LF  VT  FF  CR  SO  SI   ║▒▒
▒▒║  1    │ DLE DC1 DC2 DC3 DC4 NAK SYN ETB CAN EM  SUB ESC FS  GS  RS  US   ║▒▒
▒▒║  2    │ SP   !   "   #   $   %   &   '   (   )   *   +   ,   -   .   /   ║▒▒
▒▒║  3    │  0   1   2   3   4   5   6   7   8   9   :   ;   <   =   >   ?   ║▒▒
▒▒║  4    │  @   A   B   C   D   E   F   G   H   I   J   K   L   M   N   O   ║▒▒
╔═║  5    │  P   Q   R   S   T   U   V   W   X   Y   Z   [   \   ]   ^   _   ║▒▒
║ ║  6    │  `   a   b   c   d   e   f   g   h   i   j   k   l   m   n   o   ║▒▒
║ ║  7    │  p   q   r   s   t   u   v   w   x   y   z   {   |   }   ~  DEL  ║▒▒
║ ║  8    │  Ç   ü   é   â   ä   à   å   ç   ê   ë   è   ï   î   ì   Ä   Å   ║▒▒
║ ║  9    │  É   æ   Æ   ô   ö   ò   û   ù   ÿ   Ö   Ü   ¢   £   ¥   ₧   ƒ   ║▒▒
╟─║  A    │  á   í   ó   ú   ñ   Ñ   ª   º   ¿   ⌐   ¬   ½   ¼   ¡   «   »   ║▒▒
║ ║  B    │  ░   ▒   ▓   │   ┤   ╡   ╢   ╖   ╕   ╣   ║   ╗   ╝   ╜   ╛   ┐   ║▒▒
║ ║  C    │  └   ┴   ┬   ├   ─   ┼   ╞   ╟   ╚   ╔   ╩   ╦   ╠   ═   ╬   ╧   ║▒▒
║ ║  D    │  ╨   ╤   ╥   ╙   ╘   ╒   ╓   ╫   ╪   ┘   ┌   █   ▄   ▌   ▐   ▀   ║▒▒
╚═║  E    │  α   ß   Γ   π   Σ   σ   µ   τ   Φ   Θ   Ω   δ   ∞   φ   ε   ∩   ║▒▒
▒▒║  F    │  ≡   ±   ≥   ≤   ⌠   ⌡   ÷   ≈   °   ∙   ·   √   ⁿ   ²   ■       ║▒▒
▒▒╚═══════╧══════════════════════════════════════════════════════════════════╝▒▒
   HeX-Chart  BInary-Chart  Next  Previous  Mnemonic-DeFinition  Run-Command    )",
     R"(wwrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFcc
ccFYYYYYYYFYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYFgg
ccFYYYYYYYFYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYFgg
ccFYYYYYYYFYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYFgg
ccFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFgg
ccFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
ccFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
ccFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
ccFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
ccFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
FFFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
FwFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
FwFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
FwFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
FwFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
FFFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
FwFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
FwFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
FwFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
FFFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
ccFYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccFgg
ccFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFgg
wwwwgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg)", 23, 74},
    {"binary chart", "i", R"(  ESC to Return to Menu                                                         
▒▒▒╔═══════════════════════[ CODAVERT BINARY CHART ]════════════════════════╗▒▒▒
▒▒▒║ ┌───────────────────0   0  0  0  0  0  0   0   1  1  1  1  1  1  1  1  ║▒▒▒
▒▒▒║ │ ┌─────────────────0   0  0  0  1  1  1   1   0  0  0  0  1  1  1  1  ║▒▒▒
▒▒▒║ │ │ ┌───────────────0   0  1  1  0  0  1   1   0  0  1  1  0  0  1  1  ║▒▒▒
▒▒▒║ │ │ │ ┌─────────────0   1  0  1  0  1  0   1   0  1  0  1  0  1  0  1  ║▒▒▒
▒▒▒║ 8 7 6 5 4 3 2 1                                                        ║▒▒▒
▒▒▒╟─────────────────┬──────────────────────────────────────────────────────╢▒▒▒
▒▒▒║ x x x x 0 0 0 0 │  NUL DLE SP 0  @  P  `   p   Ç  É  á  ░  └  ╨  α  ≡  ║▒▒▒
▒▒▒║ x x x x 0 0 0 1 │  SOH DC1 !  1  A  Q  a   q   ü  æ  í  ▒  ┴  ╤  ß  ±  ║▒▒▒
▒▒▒║ x x x x 0 0 1 0 │  STX DC2 "  2  B  R  b   r   é  Æ  ó  ▓  ┬  ╥  Γ  ≥  ║▒▒▒
▒▒▒║ x x x x 0 0 1 1 │  ETX DC3 #  3  C  S  c   s   â  ô  ú  │  ├  ╙  π  ≤  ║▒▒▒
╔══║ x x x x 0 1 0 0 │  EOT DC4 $  4  D  T  d   t   ä  ö  ñ  ┤  ─  ╘  Σ  ⌠  ║╗▒▒
║  ║ x x x x 0 1 0 1 │  ENQ NAK %  5  E  U  e   u   à  ò  Ñ  ╡  ┼  ╒  σ  ⌡  ║║▒▒
║  ║ x x x x 0 1 1 0 │  ACK SYN &  6  F  V  f   v   å  û  ª  ╢  ╞  ╓  µ  ÷  ║║▒▒
║  ║ x x x x 0 1 1 1 │  BEL ETB '  7  G  W  g   w   ç  ù  º  ╖  ╟  ╫  τ  ≈  ║║▒▒
║  ║ x x x x 1 0 0 0 │  BS  CAN (  8  H  X  h   x   ê  ÿ  ¿  ╕  ╚  ╪  Φ  °  ║║▒▒
╟──║ x x x x 1 0 0 1 │  HT  EM  )  9  I  Y  i   y   ë  Ö  ⌐  ╣  ╔  ┘  Θ  ∙  ║║▒▒
║  ║ x x x x 1 0 1 0 │  LF  SUB *  :  J  Z  j   z   è  Ü  ¬  ║  ╩  ┌  Ω  ·  ║║▒▒
║  ║ x x x x 1 0 1 1 │  VT  ESC +  ;  K  [  k   {   ï  ¢  ½  ╗  ╦  █  δ  √  ║║▒▒
║  ║ x x x x 1 1 0 0 │  FF  FS  ,  <  L  \  l   |   î  £  ¼  ╝  ╠  ▄  ∞  ⁿ  ║║▒▒
╚══║ x x x x 1 1 0 1 │  CR  GS  -  =  M  ]  m   }   ì  ¥  ¡  ╜  ═  ▌  φ  ²  ║╝▒▒
▒▒▒║ x x x x 1 1 1 0 │  SO  RS  .  >  N  ^  n   ~   Ä  ₧  «  ╛  ╬  ▐  ε  ■  ║▒▒▒
▒▒▒║ x x x x 1 1 1 1 │  SI  US  /  ?  O  _  o  DEL  Å  ƒ  »  ┐  ╧  ▀  ∩     ║▒▒▒
   ╚════════════════════════════════════════════════════════════════════════╝██ )",
     R"(rrrrrwwwwwwwwwwwwwwwwwwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
cccFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFccc
cccFYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYFggc
cccFYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYFggc
cccFYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYFggc
cccFYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYFggc
cccFYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYFggc
cccFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFggc
cccFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggc
cccFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggc
cccFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggc
cccFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggc
FFFFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggc
FwwFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggg
FwYFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggg
FwYFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggg
FwwFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggg
FFFFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggg
FwwFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggg
FwGFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggg
FwwFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggg
FFFFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggg
ccgFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggg
cccFYYYYYYYYYYYYYYYYYFccccccccccccccccccccccccccccccccccccccccccccccccccccccFggc
wwwFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFwww)", 24, 74},
};
// clang-format on

// The colour a picture letter stands for.
Attr ColourOf(char c) {
  // Each pair is the foreground, then the background, so 'w', black on white, is {0, 7}.
  switch (c) {
    case 'w':
      return {0, 7};
    case 'r':
      return {4, 7};
    case 'F':
      return {15, 0};
    case 'Y':
      return {14, 1};
    case 'c':
      return {0, 3};
    case 'G':
      return {0, 2};
    // This case is for 'g', but it also takes any letter not listed above, so a mistyped letter in
    // a picture is read as grey on black.
    default:
      return {8, 0};
  }
}

// Checks all 2000 cells of the screen against a chart's picture.
void ExpectChart(const ScriptedConsole& con, const ChartPicture& pic) {
  // Fatal, so that a picture that has lost a line is reported as such and not as many wrong cells.
  // It returns from this function only; the caller goes on.
  ASSERT_EQ(Lines(pic.text).size(), 25u);
  testing::ExpectPicture(con, 1, 1, pic.text, pic.colours, ColourOf, pic.name);
  // The picture draws this cell as a blank, which cannot show what code the cell holds, so the
  // code is asked for by itself.
  EXPECT_EQ(con.screen().At(pic.blank_row, pic.blank_col).code, 255);
}

// Gives each test a temporary current directory, so that the value file read is the shipped one.
// The tests that go through several charts make a console and a session of their own for every
// pass, to start with fresh keys and counters; con and st serve the tests that need a single run.
struct ChartsTest : ::testing::Test {
  ChartsTest() { con.SetDataDir(ShippedDataDir()); }
  TempDir dir;
  ScriptedConsole con;
  Session st;
};

// Running each chart after three different codes shows that the main screen's cells left visible
// at the edges do not depend on the current code.
TEST_F(ChartsTest, EachChartMatchesItsPictureWhateverTheCurrentCode) {
  // Code 0 (just started), code 255 (one back) and code 65 (typed).
  const std::vector<std::vector<std::string>> befores = {{}, {"p"}, {"d", "6", "5", "\r"}};
  for (const ChartPicture& pic : kCharts) {
    for (const auto& before : befores) {
      SCOPED_TRACE(std::string(pic.name) + " after " + ::testing::PrintToString(before));
      ScriptedConsole run;
      run.SetDataDir(ShippedDataDir());
      Session state;
      // The scripts run through RunScript start with a space, ahead of the keys meant for the main
      // screen.
      run.Key(" ");
      for (const auto& k : before) run.Key(k);
      run.Key(pic.key);
      // A step that is never reached would check nothing and fail nothing, so this flag proves
      // that the picture was compared.
      bool checked = false;
      // Keys and steps are queued in order and happen only inside RunScript. This step falls after
      // the chart's key is taken and before Esc, while the chart is on the screen.
      run.Then([&] {
        ExpectChart(run, pic);
        EXPECT_EQ(run.screen().Scrolls(), 0u);
        EXPECT_FALSE(run.screen().CursorVisible());
        checked = true;
      });
      run.Key("\x1b");
      EXPECT_FALSE(RunScript(run, state));
      EXPECT_TRUE(checked);
    }
  }
}

// Finds the row or column whose label reads the given text; 0 when none.
int FindRow(const ScriptedConsole& con, int first, int last, int col, std::string_view label) {
  // Takes as many cells as the label has bytes, which is right only for ASCII labels. Rows count
  // from 1, so 0 cannot be mistaken for a real row.
  for (int r = first; r <= last; ++r) {
    if (CellsText(con, r, col, static_cast<int>(label.size())) == label) return r;
  }
  return 0;
}

// The column whose bit heading (rows 3..6 of the binary chart) reads bits.
int FindBinaryColumn(const ScriptedConsole& con, std::string_view bits) {
  for (int c = 23; c <= 76; ++c) {
    std::string read;
    // Reads downwards with the highest bit first: column 39 has 0, 1, 0 and 0 in rows 3 to 6,
    // which gives "0100".
    for (int r = 3; r <= 6; ++r) read += CellsText(con, r, c, 1);
    if (read == bits) return c;
  }
  return 0;
}

// The text of the cells from row, col that show the UTF-8 text's length.
std::string Shown(const ScriptedConsole& con, int row, int col, std::string_view utf8) {
  // The length is counted after conversion to code page 437, where a character is one byte and one
  // cell: Ö takes two bytes in UTF-8 but fills one cell.
  return CellsText(con, row, col, static_cast<int>(Cp437(utf8).size()));
}

// A code looked up by the chart's own labels: the row label, the column
// heading, and what stands from the heading's column plus offset.
struct Lookup {
  const char* row_label;
  const char* heading;
  // This is -1 for text that starts left of its heading: in the hex chart the heading 0 is in
  // column 14 and NUL starts in column 13.
  int offset;
  // Blanks at the end count, so "SP " also requires the cell after the P to be blank.
  std::string_view shown;
};

TEST_F(ChartsTest, HexRowLabelsAndHeadingsLeadToTheirCode) {
  // The row label is the high hex digit and the heading the low one: "4" and "1" make 41 hex, 65,
  // an A; "9" and "9" make 99 hex, 153, an Ö.
  const Lookup cases[] = {
      {"4", "1", 0, "A"},    {"9", "9", 0, "Ö"},    {"2", "2", 0, "\""},   {"5", "C", 0, "\\"},
      {"7", "C", 0, "|"},    {"2", "0", -1, "SP "}, {"7", "F", -1, "DEL"}, {"0", "0", -1, "NUL"},
      {"0", "8", -1, "BS "}, {"0", "9", -1, "HT "}, {"0", "A", -1, "LF "}, {"1", "F", -1, "US "},
  };
  con.Keys({" ", "X"});
  con.Then([&] {
    for (const Lookup& tc : cases) {
      SCOPED_TRACE(std::string(tc.row_label) + " under " + tc.heading);
      // The search starts at row 8 because the "00 →" in row 5 also has a 0 in column 6, which
      // would be taken for the label "0".
      const int row = FindRow(con, 8, 23, 6, tc.row_label);
      int col = 0;
      // Starts to the right of the divider in column 11, so that the same "00" is not found as the
      // heading 0. The loop ends at the first match.
      for (int c = 12; c <= 77 && col == 0; ++c) {
        if (CellsText(con, 5, c, 1) == tc.heading) col = c;
      }
      ASSERT_NE(row, 0);
      ASSERT_NE(col, 0);
      EXPECT_EQ(Shown(con, row, col + tc.offset, tc.shown), tc.shown);
    }
  });
  EXPECT_FALSE(RunScript(con, st));
}

TEST_F(ChartsTest, BinaryRowLabelsAndBitHeadingsLeadToTheirCode) {
  // Here the heading holds the high four bits and the row label the low four: "0100" over "0 0 0
  // 1" is 01000001, 65, an A. The last case reads across two columns: o is in column 45 and DEL
  // starts in column 48, one before its heading, so the four cells show "o  D".
  const Lookup cases[] = {
      {"0 0 0 1", "0100", 0, "A"},    {"1 0 0 1", "1001", 0, "Ö"},    {"0 0 1 0", "0010", 0, "\""},
      {"1 1 0 0", "0101", 0, "\\"},   {"1 1 0 0", "0111", 0, "|"},    {"0 0 0 0", "0010", 0, "SP"},
      {"1 1 1 1", "0111", -1, "DEL"}, {"0 0 0 0", "0000", -1, "NUL"}, {"1 0 0 0", "0000", -1, "BS"},
      {"1 1 1 1", "0001", -1, "US"},  {"1 1 1 1", "0110", 0, "o  D"},
  };
  con.Keys({" ", "I"});
  con.Then([&] {
    for (const Lookup& tc : cases) {
      SCOPED_TRACE(std::string(tc.row_label) + " under " + tc.heading);
      // The label starts in column 6, and rows 9 to 24 hold the low bits 0000 to 1111. The x's
      // stand for the bits that the heading gives.
      const int row = FindRow(con, 9, 24, 6, std::string("x x x x ") + tc.row_label);
      const int col = FindBinaryColumn(con, tc.heading);
      ASSERT_NE(row, 0);
      ASSERT_NE(col, 0);
      EXPECT_EQ(Shown(con, row, col + tc.offset, tc.shown), tc.shown);
    }
  });
  EXPECT_FALSE(RunScript(con, st));
}

TEST_F(ChartsTest, OnlyEscLeavesAndTheMainScreenComesBackWithTheSameCode) {
  // Among these are keys that act on the main screen: p steps back one code, x and i open a chart.
  // If a chart passed them on, the code or the picture would change.
  const std::vector<std::string> ignored = {"X",
                                            "x",
                                            "I",
                                            "i",
                                            "N",
                                            "n",
                                            "P",
                                            "p",
                                            "Q",
                                            "L",
                                            "\r",
                                            " ",
                                            "",
                                            key::Extended(scan::kUp),
                                            key::Extended(scan::kRight),
                                            key::Extended(scan::kF1)};
  for (const ChartPicture& pic : kCharts) {
    SCOPED_TRACE(pic.name);
    ScriptedConsole run;
    run.SetDataDir(ShippedDataDir());
    Session state;
    std::string main_before;
    std::vector<Attr> attrs_before;
    std::uint64_t drawn = 0;
    // Types 65 into the decimal field, so that a return to the starting code 0 would show as a
    // difference.
    run.Keys({" ", "d", "6", "5", "\r"});
    run.Then([&] { main_before = run.ScreenText(); });
    run.Key(pic.key);
    run.Then([&] { drawn = run.screen().Generation(); });
    for (const auto& k : ignored) run.Key(k);
    run.Then([&] {
      // The count tells whether the screen was written to after the chart was finished, so it also
      // catches a redraw that puts the same cells back, which comparing pictures would miss.
      EXPECT_EQ(run.screen().Generation(), drawn) << "a key redrew the chart";
      ExpectChart(run, pic);
    });
    run.Key("\x1b");
    run.Then([&] {
      EXPECT_EQ(run.ScreenText(), main_before);
      EXPECT_EQ(run.RowText(1), kTopMenuBar);
      // The session keeps the code plus 1, so 65 is held as 66.
      EXPECT_EQ(state.current_code, 66);
    });
    EXPECT_FALSE(RunScript(run, state));
    // An ignored key makes no sound either, neither a beep nor a tone.
    EXPECT_EQ(run.beeps, 0);
    EXPECT_TRUE(run.tones.empty());
  }
}

TEST_F(ChartsTest, ChartsReturnOnEsc) {
  // Calls the chart functions directly, without the main screen and with no data directory set, so
  // what is tested is their own wait for a key.
  for (auto show : {ShowHexChart, ShowBinaryChart}) {
    ScriptedConsole run;
    Session state;
    state.current_code = 42;
    run.Keys({"", "a", key::Extended(scan::kDown), "\x1b"});
    show(run, state);
    // Each of the four keys costs one read, the empty one included, and the function returns at
    // the Esc.
    EXPECT_EQ(run.key_reads, 4);
    EXPECT_EQ(state.current_code, 42);
  }
}

}  // namespace
}  // namespace codavert
