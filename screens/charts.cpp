// The hex chart (X) and the binary chart (I): all 256 codes on one screen,
// drawn over the main screen with Locate, PutText and (for the codes' own
// characters) PutCodes only, left with Esc.
#include "screens/charts.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "codes/control_names.h"
#include "codes/search.h"
#include "console/model/cp437.h"
#include "screens/full_frame.h"
#include "screens/main_screen.h"
#include "ui/draw.h"
#include "ui/key_wait.h"

namespace codavert {

namespace {

// SetColor, then PutText CP437 bytes as they are.
void WriteBytes(Console& con, Colors c, std::string_view cp437) {
  UseColors(con, c);
  con.PutText(cp437);
}

// A row of a chart's cells as CP437 bytes, knowing which of them are codes
// that stand for their own characters (shown in the chosen page) and which
// are the chart's own texts (the control names).
struct CellsRow {
  std::string bytes;
  std::vector<bool> own;

  // The chart's own text at position at (appended when at is the end).
  void Put(std::size_t at, std::string_view cp437) {
    if (bytes.size() < at + cp437.size()) {
      bytes.resize(at + cp437.size(), ' ');
      own.resize(bytes.size(), false);
    }
    bytes.replace(at, cp437.size(), cp437);
    std::fill_n(own.begin() + static_cast<std::ptrdiff_t>(at), cp437.size(), false);
  }
  void Append(std::string_view cp437) { Put(bytes.size(), cp437); }
  // A code's own character at position at.
  void PutCode(std::size_t at, int code) {
    Put(at, std::string(1, static_cast<char>(code)));
    own[at] = true;
  }
};

// Writes a row of cells from the cursor in one colour pair, each run of the
// chart's texts in code page 437 and each run of codes in the chosen page.
void WriteCells(Console& con, Colors c, const CellsRow& row) {
  UseColors(con, c);
  for (std::size_t i = 0; i < row.bytes.size();) {
    std::size_t end = i;
    while (end < row.bytes.size() && row.own[end] == row.own[i]) ++end;
    const std::string_view run = std::string_view(row.bytes).substr(i, end - i);
    row.own[i] ? con.PutCodes(run) : con.PutText(run);
    i = end;
  }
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
// Where the codes stand: the row of high digit 0, and the first column of
// low digit 0; each code's cell is 4 columns wide.
constexpr int kHexCodesRow = 8;
constexpr int kHexCellsCol = 12;
constexpr int kHexCellWidth = 4;

// A left press on a code's cell makes it the current code and leaves the
// chart as Esc does; "" elsewhere.
std::string SelectHexCode(Session& s, int row, int col) {
  const int high = row - kHexCodesRow;
  const int low = (col - kHexCellsCol) / kHexCellWidth;
  if (high < 0 || high > 15 || col < kHexCellsCol || low > 15) return "";
  s.current_code = 16 * high + low + 1;  // the code-table row of the code
  return std::string(key::kEsc);
}
// The mouse on the hex chart: the key line and the codes' cells.
constexpr MouseMap kHexChartMouse{.top_bar = true, .press = SelectHexCode};

// Shadow of the hex chart: columns 79..80 of rows 4..24.
constexpr Piece kHexShadow[] = {{4, 79, kShadowColors, "▒▒", 24}};

// Appends the 4-character cell of a code in the hex chart.
void AddHexCell(CellsRow& row, int code) {
  if (code < 32) {
    std::string name(kControlNames[static_cast<std::size_t>(code)]);
    name.resize(3, ' ');
    row.Append(" " + name);
  } else if (code == 32) {
    row.Append(" SP ");
  } else if (code == 127) {
    row.Append(" DEL");
  } else {
    row.Append("  ");
    row.PutCode(row.bytes.size(), code);
    row.Append(" ");
  }
}

// One row of the hex chart inside its frame: the label part (columns
// 4..10), the line between, and the body (columns 12..77) in its colours.
void HexRow(Console& con, int row, std::string_view label_utf8, Colors body,
            const CellsRow& cells) {
  WriteAt(con, row, 4, kHeadingColors, label_utf8);
  Write(con, kFrameColors, "│");
  WriteCells(con, body, cells);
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
// The row of the codes whose low four bits are 0.
constexpr int kBinaryCodesRow = 9;

// A left press on a code's cell makes it the current code and leaves the
// chart as Esc does; "" elsewhere.
std::string SelectBinaryCode(Session& s, int row, int col) {
  const int low = row - kBinaryCodesRow;
  if (low < 0 || low > 15) return "";
  for (int h = 0; h < 16; ++h) {
    if (col >= kBinaryColumns[h].first && col <= kBinaryColumns[h].last) {
      s.current_code = 16 * h + low + 1;  // the code-table row of the code
      return std::string(key::kEsc);
    }
  }
  return "";
}
// The mouse on the binary chart: the key line and the codes' cells.
constexpr MouseMap kBinaryChartMouse{.top_bar = true, .press = SelectBinaryCode};

// The cells of one row (low four bits l) of the binary chart, columns 25..76.
// A character stands in its column's heading column, and so does "SP"; a
// control-code name and "DEL" begin one column to the left.
CellsRow BinaryCellsRow(int l) {
  CellsRow row;
  row.Put(0, std::string(kCellsLast - kCellsFirst + 1, ' '));
  for (int h = 0; h < 16; ++h) {
    const int code = 16 * h + l;
    const auto at = static_cast<std::size_t>(kBinaryColumns[h].heading - kCellsFirst);
    if (code < 32 || code == 127) {
      row.Put(at - 1, code == 127 ? "DEL" : kControlNames[static_cast<std::size_t>(code)]);
    } else if (code == 32) {
      row.Put(at, "SP");
    } else {
      row.PutCode(at, code);
    }
  }
  return row;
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

void ShowHexChart(Console& con, Session& s) {
  // Row 1: the key line.
  DrawKeyLine(con, kBarColors, {kEscToMenu});
  // Rows 3..24: the frame with its title, and the line between the row
  // labels and the body meeting it at the top and bottom.
  DrawBox(con, {.top = 3,
                .left = 3,
                .bottom = 24,
                .right = 78,
                .frame = kFrameColors,
                .title = "[ CODAVERT HEX CHART ]",
                .title_at = 27});
  WriteAt(con, 3, 11, kFrameColors, "╤");
  WriteAt(con, 24, 11, kFrameColors, "╧");
  // Rows 4..6: the headings.
  int row = 4;
  for (const HexHeading& h : kHexHeadings) {
    CellsRow body;
    body.Append(h.body.empty() ? Rep(kHexBodyWidth, " ") : Cp437(h.body));
    HexRow(con, row++, h.label, kHeadingColors, body);
  }
  // Row 7: the rule under the headings.
  WriteAt(con, 7, 3, kFrameColors, "╟" + Rep(7, "─") + "┼" + Rep(kHexBodyWidth, "─") + "╢");
  // Rows 8..23: a row per high digit d, the codes 16 d .. 16 d + 15.
  for (int d = 0; d < 16; ++d) {
    CellsRow cells;
    for (int k = 0; k < 16; ++k) AddHexCell(cells, 16 * d + k);
    cells.Append("  ");
    const std::string label = std::string("  ") + kHexDigits[static_cast<std::size_t>(d)] + "    ";
    HexRow(con, kHexCodesRow + d, label, kPageColors, cells);
  }
  // The shadow: the right-hand column, then the bottom menu bar in grey.
  DrawPieces(con, kHexShadow);
  WriteAt(con, 25, 5, kShadowColors, kBottomMenuBar.substr(4));
  WaitForEsc(con, s, kHexChartMouse);
}

void ShowBinaryChart(Console& con, Session& s) {
  // Row 1: the key line, ended by a line end.
  DrawKeyLine(con, kLetterColors, {kEscToMenu});
  con.PutLine("");
  // Rows 2..25: the frame with its shadow, the heading inside it, and the
  // cells below the rule on row 8, right of the row labels.
  DrawFullFrame(con, "[ CODAVERT BINARY CHART ]", 23, kHeadingColors);
  WriteAt(con, 8, 4, kFrameColors, "╟" + Rep(17, "─") + "┬" + Rep(54, "─") + "╢");
  for (int row = kBinaryCodesRow; row <= 24; ++row) {
    WriteAt(con, row, 22, kFrameColors, "│");
    Write(con, kPageColors, Rep(54, " "));
  }
  // The bit heading: bits 8..5 of each column's index, and the bit numbers.
  for (int i = 0; i < 4; ++i) {
    con.Locate(3 + i, 6);
    WriteBytes(con, kHeadingColors, BitHeadingRow(i));
  }
  WriteAt(con, 7, 6, kHeadingColors, "8 7 6 5 4 3 2 1");
  // The row labels, then the cells row by row.
  for (int l = 0; l < 16; ++l) WriteAt(con, kBinaryCodesRow + l, 6, kHeadingColors, RowLabel(l));
  for (int l = 0; l < 16; ++l) {
    con.Locate(kBinaryCodesRow + l, kCellsFirst);
    WriteCells(con, kPageColors, BinaryCellsRow(l));
  }
  WaitForEsc(con, s, kBinaryChartMouse);
}

}  // namespace codavert
