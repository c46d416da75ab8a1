// The screen model as text.
#include "console/model/screen_text.h"

#include <algorithm>

#include "console/base/utf8.h"
#include "console/model/colors.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

// The SGR sequence that sets exactly these colours.
std::string AnsiColors(Attr a) {
  // The leading 0 resets everything first, so a blink from the cell before does not carry over.
  std::string out =
      "\x1b[0;" + std::to_string(SgrForeground16(a.fg)) + ";" + std::to_string(SgrBackground(a.bg));
  if (a.blink) out += ";5";
  return out + "m";
}

}  // namespace

std::string CellGlyph(const Screen& screen, const Cell& cell) {
  std::string glyph;
  AppendUtf8(glyph, screen.ShownCodePoint(cell));
  return glyph;
}

std::string RowText(const Screen& screen, int row, int col, int count, TextAttributes attributes) {
  std::string out;
  const bool ansi = attributes == TextAttributes::kAnsi;
  // One past the last column, cut at the screen's edge: column 75 with a count of 10 ends at 81
  // and gives six cells.
  const int end = std::min(col + count, kCols + 1);
  for (int c = col; c < end; ++c) {
    const Cell& cell = screen.At(row, c);
    // Colours are written only at the start and where they change; testing c == col first keeps
    // the look back inside the range.
    if (ansi && (c == col || !(cell.attr == screen.At(row, c - 1).attr))) {
      out += AnsiColors(cell.attr);
    }
    AppendUtf8(out, screen.ShownCodePoint(cell));
  }
  // An empty range wrote no colours and stays an empty string.
  if (ansi && col < end) out += "\x1b[0m";
  return out;
}

std::string ScreenText(const Screen& screen, TextAttributes attributes) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += RowText(screen, r, 1, kCols, attributes);
    out += '\n';
  }
  return out;
}

}  // namespace codavert
