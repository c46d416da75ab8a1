// The hex chart and the binary chart of all 256 codes.
#pragma once

#include "console/console.h"
#include "ui/session.h"

namespace codavert {

// Draws the hex chart over the main screen and waits for Esc.
void ShowHexChart(Console& con, Session& s);
// Draws the binary chart over the main screen and waits for Esc.
void ShowBinaryChart(Console& con, Session& s);

}  // namespace codavert
