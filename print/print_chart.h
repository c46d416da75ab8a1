// The printed conversion chart: the printer dialog, the print box and the six
// pages of the code table on the printer.
#pragma once

#include "codes/state.h"
#include "console/console.h"

namespace codavert {

void PrintConversionChart(Console& con, State& st);

}  // namespace codavert
