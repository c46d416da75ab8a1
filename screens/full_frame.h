// The frame that the binary chart and the reference screens draw over the
// main screen: a titled double-line box over rows 2..25 and columns 4..77,
// and its shadow on columns 78..79, which shows the main screen's glyphs
// beneath it in grey.
#pragma once

#include <string_view>

#include "console/console.h"
#include "ui/draw.h"

namespace codavert {

// Draws the frame (row 1 is left alone) with the title in its top line after
// title_at of the line's 72 cells and its inside blank in the inside
// colours, then the shadow. Ends in the colours of the menu bars.
void DrawFullFrame(Console& con, std::string_view title, int title_at, Colors inside);

// Blanks the frame's inside (columns 5..76) from row 3 to last_row, in the
// current colours.
void BlankFrameInside(Console& con, int last_row);

}  // namespace codavert
