// The screen model as text: its glyphs as UTF-8 lines, for tests, pictures
// and anything that shows a screen outside the terminal.
#pragma once

#include <string>

#include "console/model/screen.h"

namespace codavert {

// What the text carries besides the glyphs.
enum class TextAttributes {
  // Glyphs only.
  kNone,
  // Each line starts with the colours of its first cell and changes them
  // where they change, in ANSI select-graphic-rendition sequences (sixteen
  // foregrounds, eight backgrounds, blink), and ends with a reset.
  kAnsi,
};

// The UTF-8 glyph a cell of the screen shows, in code page 437 or in the
// screen's chosen page; a space where it shows none.
std::string CellGlyph(const Screen& screen, const Cell& cell);

// Cells col..col+count-1 of row 1..25 (stopping at column 80), each as the
// UTF-8 glyph it shows (CellGlyph).
std::string RowText(const Screen& screen, int row, int col = 1, int count = kCols,
                    TextAttributes attributes = TextAttributes::kNone);

// The whole screen: 25 lines of 80 glyphs, each ended by a line feed.
std::string ScreenText(const Screen& screen, TextAttributes attributes = TextAttributes::kNone);

}  // namespace codavert
