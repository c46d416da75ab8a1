// The reference frame shared by the definition and help screens: a titled
// double-line box over rows 2..25 with its grey shadow on columns 78..79.
#include <string>

#include "screens/reference.h"
#include "ui/draw.h"

namespace codavert {

namespace {

// The shadow cells, written after the box from row 3 down.
constexpr Piece kFrameShadow[] = {
    {3, 78, 8, 0, "▒▒"},  {4, 78, 8, 0, "▒▒"},  {5, 78, 8, 0, "▒▒"},  {6, 78, 8, 0, "▒▒"},
    {7, 78, 8, 0, "▒▒"},  {8, 78, 8, 0, "▒▒"},  {9, 78, 8, 0, "▒▒"},  {10, 78, 8, 0, "▒▒"},
    {11, 78, 8, 0, "▒▒"}, {12, 78, 8, 0, "▒▒"}, {13, 78, 8, 0, "╗▒"}, {14, 78, 8, 0, "║"},
    {15, 78, 8, 0, "║"},  {16, 78, 8, 0, "║"},  {17, 78, 8, 0, "║"},  {18, 78, 8, 0, "║"},
    {19, 78, 8, 0, "║"},  {20, 78, 8, 0, "║"},  {21, 78, 8, 0, "║"},  {22, 78, 8, 0, "╝"},
    {24, 78, 8, 0, "▒▒"}, {25, 3, 0, 7, " "},   {25, 78, 0, 7, "██"},
};

}  // namespace

// The box, its inside and border in table order, then the shadow.
void DrawReferenceFrame(Console& con, std::string_view title, int leftCount, int rightCount) {
  WriteAt(con, 2, 4, 15, 0,
          "╔" + Rep(leftCount, "═") + std::string(title) + Rep(rightCount, "═") + "╗");
  for (int row = 3; row <= 24; ++row) {
    WriteAt(con, row, 4, 15, 0, "║");
    Write(con, 0, 3, Rep(72, " "));
    Write(con, 15, 0, "║");
  }
  WriteAt(con, 25, 4, 15, 0, "╚" + Rep(72, "═") + "╝");
  DrawPieces(con, kFrameShadow);
}

}  // namespace codavert
