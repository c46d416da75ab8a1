// Drawing helpers.
#include "ui/draw.h"

#include "console/model/cp437.h"

namespace codavert {

void Write(Console& con, int fg, int bg, std::string_view utf8) {
  con.SetColor(fg, bg);
  con.PutText(Cp437(utf8));
}

void WriteAt(Console& con, int row, int col, int fg, int bg, std::string_view utf8) {
  con.Locate(row, col);
  Write(con, fg, bg, utf8);
}

std::string Rep(int n, std::string_view utf8) {
  std::string out;
  for (int i = 0; i < n; ++i) out += utf8;
  return out;
}

void DrawPieces(Console& con, std::span<const Piece> pieces) {
  for (const Piece& p : pieces) WriteAt(con, p.row, p.col, p.fg, p.bg, p.text);
}

std::string NumberText(int n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

}  // namespace codavert
