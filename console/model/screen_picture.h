// A picture of the screen as an SVG image: the 80x25 cells in the VGA
// palette, each background run a rectangle and each run of glyphs of one
// colour a line of text in a monospace font, so that a browser (or a
// repository's web view) shows what the terminal shows. Plain data: no I/O.
#pragma once

#include <string>
#include <string_view>

#include "console/model/screen.h"

namespace codavert {

// The size of one cell in the picture, in SVG user units (pixels): the
// 9x16 character box of the VGA text mode.
inline constexpr int kPictureCellWidth = 9;
inline constexpr int kPictureCellHeight = 16;

// The screen as a standalone SVG document. Blinking cells are drawn in
// their visible phase; a visible cursor is drawn as the underline the PC
// shows. The title names the picture for readers (may be empty).
std::string ScreenSvg(const Screen& screen, std::string_view title = "");

}  // namespace codavert
