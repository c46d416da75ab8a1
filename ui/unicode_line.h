// The Unicode line of a code: the row below the main screen, where the
// terminal has one.
#pragma once

#include <cstdint>
#include <string>

namespace codavert {

// The code's code point, glyph, Unicode name, UTF-8 bytes, octal value and
// HTML reference as one line of at most 80 CP437 codes (the glyph is the
// code itself); a name too long to fit is cut short and ends in "...".
std::string UnicodeLine(std::uint8_t code);

}  // namespace codavert
