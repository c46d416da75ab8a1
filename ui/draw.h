// Drawing helpers shared by every screen: the colour pairs, coloured writes
// of UTF-8 source text (converted to CP437), repeated glyphs, tables of
// placed pieces, double-line boxes and the key line on row 1.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/model/colors.h"

namespace codavert {

// A foreground and a background colour, as SetColor takes them (a
// foreground of 16..31 blinks).
struct Colors {
  int fg;
  int bg;
};

// Adds blinking to a foreground.
constexpr Colors Blinking(Colors c) {
  return {c.fg + 16, c.bg};
}

// The colour pairs the screens share, each named once by what it paints.
// Frame lines and their titles.
inline constexpr Colors kFrameColors{color::kWhite, color::kBlack};
// Shadows, which show the glyphs beneath them in grey.
inline constexpr Colors kShadowColors{color::kDarkGrey, color::kBlack};
// The menu bars, key lines and the inside of the main screen's boxes.
inline constexpr Colors kBarColors{color::kBlack, color::kGrey};
// Command letters and keys on the bars.
inline constexpr Colors kLetterColors{color::kRed, color::kGrey};
// The title panel, heading boxes, chart headings and field labels.
inline constexpr Colors kHeadingColors{color::kYellow, color::kBlue};
// The value panel's fields.
inline constexpr Colors kFieldColors{color::kBlack, color::kGreen};
// The desktop's shade around the main screen's boxes.
inline constexpr Colors kShadeColors{color::kBlack, color::kCyan};
// Text on the cyan pages: the reference frame's inside and the chart cells.
inline constexpr Colors kPageColors{color::kBlack, color::kCyan};
// Headings and names on the cyan pages.
inline constexpr Colors kPageHeadingColors{color::kWhite, color::kCyan};

// SetColor to a pair.
void UseColors(Console& con, Colors c);
// SetColor, then PutText the UTF-8 text at the cursor.
void Write(Console& con, Colors c, std::string_view utf8);
// Locate row, col, then Write.
void WriteAt(Console& con, int row, int col, Colors c, std::string_view utf8);
// n copies of a UTF-8 glyph.
std::string Rep(int n, std::string_view utf8);

// A text placed on the screen: Locate row, col; SetColor; PutText. With a
// last row, the same text on each of the rows row..last_row.
struct Piece {
  int row;
  int col;
  Colors colors;
  std::string_view text;  // UTF-8
  int last_row = 0;
};
// Writes every piece of a table in order, a repeated piece row by row.
void DrawPieces(Console& con, std::span<const Piece> pieces);

// A box drawn in double lines over rows top..bottom and columns left..right
// (the frame included): the top line with a title after title_at of its
// lines, each row between with its two sides and, in the inside colours
// when given, the spaces between them, then the bottom line.
struct Box {
  int top;
  int left;
  int bottom;
  int right;
  Colors frame;
  std::optional<Colors> inside = std::nullopt;
  std::string_view title = {};  // UTF-8
  int title_at = 0;
};
// A box whose frame and inside share one pair of colours.
constexpr Box FilledBox(int top, int left, int bottom, int right, Colors c) {
  return {top, left, bottom, right, c, c};
}
// Draws a box row by row; ends after the bottom line, in the frame colours.
void DrawBox(Console& con, const Box& box);

// A choice on the key line: the key in red, then its text in black.
struct KeyChoice {
  std::string_view key;
  std::string_view text;
};
// The two spaces between choices (in black on white).
inline constexpr std::string_view kChoiceGap = "  ";
// Writes a choice at the cursor.
void WriteKeyChoice(Console& con, const KeyChoice& choice);
// Row 1 blanked in the blank colours, then the choices from column 3, a gap
// between each two.
void DrawKeyLine(Console& con, Colors blank, std::initializer_list<KeyChoice> choices);
// The key line's one choice on the screens that Esc leaves.
inline constexpr KeyChoice kEscToMenu{"ESC", " to Return to Menu"};

// A number as the screen and printer show it: a space (or minus), the digits,
// a space.
std::string NumberText(int n);

}  // namespace codavert
