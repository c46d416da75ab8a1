// The reference frame shared by the definition and help screens: a titled
// double-line box over rows 2..25 with its grey shadow on columns 78..79.
#include "screens/reference.h"
#include "ui/draw.h"

namespace codavert {

namespace {

// The shadow cells, written after the box from row 3 down.
constexpr Piece kFrameShadow[] = {
    {3, 78, kShadowColors, "▒▒", 12}, {13, 78, kShadowColors, "╗▒"},
    {14, 78, kShadowColors, "║", 21}, {22, 78, kShadowColors, "╝"},
    {24, 78, kShadowColors, "▒▒"},    {25, 3, kBarColors, " "},
    {25, 78, kBarColors, "██"},
};

}  // namespace

// The box, its inside and border row by row, then the shadow.
void DrawReferenceFrame(Console& con, std::string_view title, int title_at) {
  DrawBox(con, {.top = 2,
                .left = 4,
                .bottom = 25,
                .right = 77,
                .frame = kFrameColors,
                .inside = kPageColors,
                .title = title,
                .title_at = title_at});
  DrawPieces(con, kFrameShadow);
}

}  // namespace codavert
