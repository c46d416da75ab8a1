// Loading the code table from the value file ascii.val, with the progress box
// that counts the codes as they are read.
#pragma once

#include "console/console.h"
#include "core/state.h"

namespace codavert {

// Draws the progress box and fills rows 1..256 of the code table from
// ascii.val; throws ConsoleError (53 missing, 62 too short, 7 field too long).
void LoadCodeTable(Console& con, State& st);

}  // namespace codavert
