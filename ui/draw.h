// Drawing helpers shared by every screen: coloured writes of UTF-8 source
// text (converted to CP437), repeated glyphs, and tables of placed pieces.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/console.h"

namespace codavert {

// A text placed on the screen: Locate row, col; SetColor fg on bg; PutText.
struct Piece {
  int row;
  int col;
  int fg;
  int bg;
  std::string_view text;  // UTF-8
};

// SetColor fg on bg, then PutText the UTF-8 text at the cursor.
void Write(Console& con, int fg, int bg, std::string_view utf8);
// Locate row, col, then Write.
void WriteAt(Console& con, int row, int col, int fg, int bg, std::string_view utf8);
// n copies of a UTF-8 glyph.
std::string Rep(int n, std::string_view utf8);
// Writes every piece of a table, in order.
void DrawPieces(Console& con, std::span<const Piece> pieces);
// A number as the screen and printer show it: a space (or minus), the digits,
// a space.
std::string NumberText(int n);

}  // namespace codavert
