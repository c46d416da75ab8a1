// The hex chart and the binary chart of all 256 codes.
#pragma once

#include "codes/state.h"
#include "console/console.h"

namespace codavert {

// Draws the hex chart over the main screen and waits for Esc.
void ShowHexChart(Console& con, State& st);
// Draws the binary chart over the main screen and waits for Esc.
void ShowBinaryChart(Console& con, State& st);

}  // namespace codavert
