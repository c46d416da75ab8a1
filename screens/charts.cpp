// The hex chart (X) and the binary chart (I): all 256 codes on one screen,
// drawn over the main screen with Locate and PutText only, left with Esc.
#include "screens/charts.h"

#include <span>
#include <string>

#include "codes/control_names.h"
#include "console/model/cp437.h"
#include "screens/main_screen.h"
#include "ui/draw.h"
#include "ui/key_wait.h"

namespace codavert {

namespace {

constexpr int kFrameFg = 15, kFrameBg = 0;     // frame lines and titles
constexpr int kHeadFg = 14, kHeadBg = 1;       // headings and row labels
constexpr int kCellFg = 0, kCellBg = 3;        // the cells of the codes
constexpr int kShadowFg = 8, kShadowBg = 0;    // the chart's shadow
constexpr int kKeyLineFg = 0, kKeyLineBg = 7;  // key line text
constexpr int kLetterFg = 4;                   // red command letters

// A text repeated on a run of rows at one column.
struct Span {
  int first_row;
  int last_row;
  int col;
  int fg;
  int bg;
  std::string_view text;  // UTF-8
};

// Writes every span of a table, row by row within each span.
void DrawSpans(Console& con, std::span<const Span> spans) {
  for (const Span& s : spans) {
    for (int row = s.first_row; row <= s.last_row; ++row) {
      WriteAt(con, row, s.col, s.fg, s.bg, s.text);
    }
  }
}

// SetColor fg on bg, then PutText CP437 bytes as they are.
void WriteBytes(Console& con, int fg, int bg, std::string_view cp437) {
  con.SetColor(fg, bg);
  con.PutText(cp437);
}

// The digit of a value 0..15 in hexadecimal.
char HexDigit(int v) {
  return "0123456789ABCDEF"[v];
}

// --- Hex chart ---

// Rows 4..6 of the hex chart: the row-label heading and the column heading.
struct HexHeading {
  std::string_view label;  // columns 4..10
  std::string_view body;   // columns 12..77; empty: blank
};
constexpr HexHeading kHexHeadings[] = {
    {"  HEX  ", ""},
    {"  00 → ", "  0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F   "},
    {"  ↓    ", ""},
};
constexpr int kHexBodyWidth = 66;  // columns 12..77

// Shadow of the hex chart: columns 79..80 of rows 4..24.
constexpr Span kHexShadow[] = {{4, 24, 79, kShadowFg, kShadowBg, "▒▒"}};

// The 4-character cell of a code in the hex chart, as CP437 bytes.
std::string HexCell(int code) {
  if (code < 32) {
    std::string name(kControlNames[static_cast<std::size_t>(code)]);
    name.resize(3, ' ');
    return " " + name;
  }
  if (code == 32) return " SP ";
  if (code == 127) return " DEL";
  return std::string("  ") + static_cast<char>(code) + " ";
}

// One row of the hex chart between its outer frame lines: the label part
// (columns 4..10) and the body (columns 12..77) in their colours.
void HexRow(Console& con, int row, std::string_view label_utf8, int body_fg, int body_bg,
            std::string_view body_cp437) {
  WriteAt(con, row, 3, kFrameFg, kFrameBg, "║");
  Write(con, kHeadFg, kHeadBg, label_utf8);
  Write(con, kFrameFg, kFrameBg, "│");
  WriteBytes(con, body_fg, body_bg, body_cp437);
  Write(con, kFrameFg, kFrameBg, "║");
}

// --- Binary chart ---

// A column of the binary chart: the codes whose high four bits are its
// index. The heading column carries its bit digits and its characters; the
// cells run from first to last.
struct BinaryColumn {
  int heading;
  int first;
  int last;
};
constexpr BinaryColumn kBinaryColumns[16] = {
    {26, 25, 28}, {30, 29, 32}, {33, 33, 35}, {36, 36, 38}, {39, 39, 41}, {42, 42, 44},
    {45, 45, 48}, {49, 49, 52}, {53, 53, 55}, {56, 56, 58}, {59, 59, 61}, {62, 62, 64},
    {65, 65, 67}, {68, 68, 70}, {71, 71, 73}, {74, 74, 76},
};
constexpr int kCellsFirst = kBinaryColumns[0].first;
constexpr int kCellsLast = kBinaryColumns[15].last;

// Whether the columns' cells follow each other without a gap.
constexpr bool ColumnsTile() {
  for (int h = 1; h < 16; ++h) {
    if (kBinaryColumns[h].first != kBinaryColumns[h - 1].last + 1) return false;
  }
  return true;
}
static_assert(ColumnsTile() && kCellsFirst == 25 && kCellsLast == 76);

// The binary chart's shadow: the main screen's glyphs under columns 78..79
// in grey, and on the bottom menu bar's row black blocks.
constexpr Span kBinaryShadow[] = {
    {3, 12, 78, kShadowFg, kShadowBg, "▒▒"},    {13, 13, 78, kShadowFg, kShadowBg, "╗▒"},
    {14, 21, 78, kShadowFg, kShadowBg, "║"},    {22, 22, 78, kShadowFg, kShadowBg, "╝"},
    {24, 24, 78, kShadowFg, kShadowBg, "▒▒"},   {25, 25, 3, kKeyLineFg, kKeyLineBg, " "},
    {25, 25, 78, kKeyLineFg, kKeyLineBg, "██"},
};

// The cells of one row (low four bits l) of the binary chart, columns 25..76,
// as CP437 bytes. A character stands in its column's heading column, and so
// does "SP"; a control-code name and "DEL" begin one column to the left.
std::string BinaryCellsRow(int l) {
  std::string line(kCellsLast - kCellsFirst + 1, ' ');
  for (int h = 0; h < 16; ++h) {
    const int code = 16 * h + l;
    std::string label;
    int start = kBinaryColumns[h].heading;
    if (code < 32 || code == 127) {
      label = code == 127 ? "DEL" : kControlNames[static_cast<std::size_t>(code)];
      --start;
    } else if (code == 32) {
      label = "SP";
    } else {
      label = std::string(1, static_cast<char>(code));
    }
    line.replace(static_cast<std::size_t>(start - kCellsFirst), label.size(), label);
  }
  return line;
}

// Row 3 + i (i = 0..3) of the bit heading, columns 6..74: the line from the
// bit number up and across, then bit 8 - i of every column's index.
std::string BitHeadingRow(int i) {
  std::string line = Cp437(Rep(i, "│ ") + "┌" + Rep(19 - 2 * i, "─"));
  const int origin = kBinaryColumns[0].heading;
  std::string digits(static_cast<std::size_t>(kBinaryColumns[15].heading - origin + 1), ' ');
  for (int h = 0; h < 16; ++h) {
    digits[static_cast<std::size_t>(kBinaryColumns[h].heading - origin)] =
        (h >> (3 - i)) & 1 ? '1' : '0';
  }
  return line + digits;
}

// The label of row 9 + l: "x x x x " and the low four bits of l.
std::string RowLabel(int l) {
  std::string label = "x x x x";
  for (int bit = 3; bit >= 0; --bit) label += (l >> bit) & 1 ? " 1" : " 0";
  return label;
}

}  // namespace

void ShowHexChart(Console& con, State& st) {
  // Row 1: the key line.
  WriteAt(con, 1, 1, kKeyLineFg, kKeyLineBg, Rep(80, " "));
  WriteAt(con, 1, 3, kLetterFg, kKeyLineBg, "ESC");
  Write(con, kKeyLineFg, kKeyLineBg, " to Return to Menu  ");
  // Row 3: the top border with the title.
  WriteAt(con, 3, 3, kFrameFg, kFrameBg,
          "╔" + Rep(7, "═") + "╤" + Rep(19, "═") + "[ CODAVERT HEX CHART ]" + Rep(25, "═") + "╗");
  // Rows 4..6: the headings.
  int row = 4;
  for (const HexHeading& h : kHexHeadings) {
    const std::string body = h.body.empty() ? Rep(kHexBodyWidth, " ") : Cp437(h.body);
    HexRow(con, row++, h.label, kHeadFg, kHeadBg, body);
  }
  // Row 7: the rule under the headings.
  WriteAt(con, 7, 3, kFrameFg, kFrameBg, "╟" + Rep(7, "─") + "┼" + Rep(kHexBodyWidth, "─") + "╢");
  // Rows 8..23: a row per high digit d, the codes 16 d .. 16 d + 15.
  for (int d = 0; d < 16; ++d) {
    std::string cells;
    for (int k = 0; k < 16; ++k) cells += HexCell(16 * d + k);
    cells += "  ";
    const std::string label = std::string("  ") + HexDigit(d) + "    ";
    HexRow(con, 8 + d, label, kCellFg, kCellBg, cells);
  }
  // Row 24: the bottom border.
  WriteAt(con, 24, 3, kFrameFg, kFrameBg, "╚" + Rep(7, "═") + "╧" + Rep(kHexBodyWidth, "═") + "╝");
  // The shadow: the right-hand column, then the bottom menu bar in grey.
  DrawSpans(con, kHexShadow);
  WriteAt(con, 25, 5, kShadowFg, kShadowBg, kBottomMenuBar.substr(4));
  WaitForEsc(con, st);
}

void ShowBinaryChart(Console& con, State& st) {
  // Row 1: the key line, ended by a line end.
  WriteAt(con, 1, 1, kLetterFg, kKeyLineBg, Rep(80, " "));
  WriteAt(con, 1, 3, kLetterFg, kKeyLineBg, "ESC");
  con.SetColor(kKeyLineFg, kKeyLineBg);
  con.PutLine(" to Return to Menu");
  // Rows 2..25: the frame.
  WriteAt(con, 2, 4, kFrameFg, kFrameBg,
          "╔" + Rep(23, "═") + "[ CODAVERT BINARY CHART ]" + Rep(24, "═") + "╗");
  for (int row = 3; row <= 7; ++row) {
    WriteAt(con, row, 4, kFrameFg, kFrameBg, "║");
    Write(con, kHeadFg, kHeadBg, Rep(72, " "));
    Write(con, kFrameFg, kFrameBg, "║");
  }
  WriteAt(con, 8, 4, kFrameFg, kFrameBg, "╟" + Rep(17, "─") + "┬" + Rep(54, "─") + "╢");
  for (int row = 9; row <= 24; ++row) {
    WriteAt(con, row, 4, kFrameFg, kFrameBg, "║");
    Write(con, kHeadFg, kHeadBg, Rep(17, " "));
    Write(con, kFrameFg, kFrameBg, "│");
    Write(con, kCellFg, kCellBg, Rep(54, " "));
    Write(con, kFrameFg, kFrameBg, "║");
  }
  WriteAt(con, 25, 4, kFrameFg, kFrameBg, "╚" + Rep(72, "═") + "╝");
  // The shadow.
  DrawSpans(con, kBinaryShadow);
  // The bit heading: bits 8..5 of each column's index, and the bit numbers.
  for (int i = 0; i < 4; ++i) {
    con.Locate(3 + i, 6);
    WriteBytes(con, kHeadFg, kHeadBg, BitHeadingRow(i));
  }
  WriteAt(con, 7, 6, kHeadFg, kHeadBg, "8 7 6 5 4 3 2 1");
  // The row labels, then the cells row by row.
  for (int l = 0; l < 16; ++l) WriteAt(con, 9 + l, 6, kHeadFg, kHeadBg, RowLabel(l));
  for (int l = 0; l < 16; ++l) {
    con.Locate(9 + l, kCellsFirst);
    WriteBytes(con, kCellFg, kCellBg, BinaryCellsRow(l));
  }
  WaitForEsc(con, st);
}

}  // namespace codavert
