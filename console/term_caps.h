// The terminal's capabilities, read from its terminfo entry and the
// COLORTERM setting: whether the program can run on it at all, and how the
// renderer shows colours.
#pragma once

#include <string_view>

#include "console/renderer.h"

namespace codavert {

// The colour mode for a terminal with the given number of colours and
// COLORTERM value.
ColorMode ChooseColorMode(int colors, std::string_view colorterm);

// The capabilities of the terminal type term (the TERM setting); throws
// TerminalUnavailable when it is unset, dumb, unknown to terminfo or cannot
// address the cursor.
RenderCaps LoadTermCaps(std::string_view term, std::string_view colorterm);

}  // namespace codavert
