// Drawing helpers.
#include "ui/draw.h"

#include <algorithm>

#include "console/model/cp437.h"

namespace codavert {

// Turns UTF-8 text into coloured CP437 output at the console's cursor. WriteAt goes through Write
// and UseColors, and the pieces, boxes and key line are built on these. Cursor and colours are
// shared console state, so a Write without a Locate continues where the last one ended.
void UseColors(Console& con, Colors c) {
  con.SetColor(c.fg, c.bg);
}

void Write(Console& con, Colors c, std::string_view utf8) {
  UseColors(con, c);
  con.PutText(Cp437(utf8));
}

void WriteAt(Console& con, int row, int col, Colors c, std::string_view utf8) {
  con.Locate(row, col);
  Write(con, c, utf8);
}

std::string Rep(int n, std::string_view utf8) {
  std::string out;
  for (int i = 0; i < n; ++i) out += utf8;
  return out;
}

void DrawPieces(Console& con, std::span<const Piece> pieces) {
  for (const Piece& p : pieces) {
    // Without a last_row the maximum is the row itself: row 5 with last_row 0 gives one pass.
    for (int row = p.row; row <= std::max(p.row, p.last_row); ++row) {
      WriteAt(con, row, p.col, p.colors, p.text);
    }
  }
}

void DrawBox(Console& con, const Box& b) {
  const int width = b.right - b.left - 1;
  // Measured after conversion, since one CP437 byte fills one cell while UTF-8 may take several.
  // With width 78, title_at 2 and a 10-cell title, 66 lines follow; title_at plus title must fit
  // the width.
  const int title = static_cast<int>(Cp437(b.title).size());
  WriteAt(con, b.top, b.left, b.frame,
          "╔" + Rep(b.title_at, "═") + std::string(b.title) + Rep(width - b.title_at - title, "═") +
              "╗");
  for (int row = b.top + 1; row < b.bottom; ++row) {
    if (b.inside) {
      WriteAt(con, row, b.left, b.frame, "║");
      Write(con, *b.inside, Rep(width, " "));
      Write(con, b.frame, "║");
    } else {
      // Without inside colours, the cells between the sides keep what they showed.
      WriteAt(con, row, b.left, b.frame, "║");
      WriteAt(con, row, b.right, b.frame, "║");
    }
  }
  WriteAt(con, b.bottom, b.left, b.frame, "╚" + Rep(width, "═") + "╝");
}

void WriteKeyChoice(Console& con, const KeyChoice& choice) {
  Write(con, kLetterColors, choice.key);
  Write(con, kBarColors, choice.text);
}

void DrawKeyLine(Console& con, Colors blank, std::initializer_list<KeyChoice> choices) {
  WriteAt(con, 1, 1, blank, Rep(kCols, " "));
  if (choices.size() == 0) return;
  con.Locate(1, 3);
  for (const KeyChoice& c : choices) {
    // Comparing addresses finds the first choice, which gets no gap before it.
    if (&c != choices.begin()) Write(con, kBarColors, kChoiceGap);
    WriteKeyChoice(con, c);
  }
}

std::string NumberText(int n) {
  std::string text(1, n < 0 ? '-' : ' ');
  text += std::to_string(n < 0 ? -n : n);
  return text += ' ';
}

}  // namespace codavert
