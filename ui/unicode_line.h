// The Unicode line of a code: the row below the main screen, where the
// terminal has one.
#pragma once

#include <cstdint>
#include <vector>

#include "console/model/code_pages.h"
#include "console/model/screen.h"

namespace codavert {

// The code's code point, glyph, Unicode name, UTF-8 bytes, octal value and
// HTML reference in the PC page as one line of at most 80 cells: the glyph
// is the code itself, shown in the chosen page, the rest the program's
// text; a name too long to fit is cut short and ends in "...". A code the
// page has no character for says so.
std::vector<Cell> UnicodeLine(const PcPage& page, std::uint8_t code);

}  // namespace codavert
