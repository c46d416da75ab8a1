// The frame over the main screen and its shadow.
#include "screens/full_frame.h"

namespace codavert {

namespace {

// The shadow cells, written after the box from row 3 down. On row 25, where
// the main screen has the bottom menu bar, the shadow is two black blocks,
// and column 3 keeps the bar's own look.
constexpr Piece kFrameShadow[] = {
    {3, 78, kShadowColors, "▒▒", 12}, {13, 78, kShadowColors, "╗▒"},
    {14, 78, kShadowColors, "║", 21}, {22, 78, kShadowColors, "╝"},
    {24, 78, kShadowColors, "▒▒"},    {25, 3, kBarColors, " "},
    {25, 78, kBarColors, "██"},
};

}  // namespace

void DrawFullFrame(Console& con, std::string_view title, int title_at, Colors inside) {
  DrawBox(con, {.top = 2,
                .left = 4,
                .bottom = 25,
                .right = 77,
                .frame = kFrameColors,
                .inside = inside,
                .title = title,
                .title_at = title_at});
  DrawPieces(con, kFrameShadow);
}

void BlankFrameInside(Console& con, int last_row) {
  for (int row = 3; row <= last_row; ++row) {
    con.Locate(row, 5);
    con.PutText(Rep(72, " "));
  }
}

}  // namespace codavert
