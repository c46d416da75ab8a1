// Test support that needs GoogleTest: checking an area of the screen against
// a picture of its glyphs and a picture of its colours.
#pragma once

#include <string_view>

#include "tests/support/scripted_console.h"

namespace codavert::testing {

// The colours a letter of a colour picture stands for.
using ColourLegend = Attr (*)(char letter);

// Checks an area of the screen, from row top and column left, against a
// picture: lines of UTF-8 glyphs and, of the same size, lines of one legend
// letter a cell. A failure names the label, the row and the column.
void ExpectPicture(const ScriptedConsole& con, int top, int left, std::string_view picture,
                   std::string_view colours, ColourLegend legend, std::string_view label = "");

}  // namespace codavert::testing
