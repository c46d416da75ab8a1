// The printed conversion chart: the printer dialog, the print box and the six
// pages of the code table on the printer.
#pragma once

#include "console/console.h"
#include "ui/session.h"

namespace codavert {

void PrintConversionChart(Console& con, Session& s);

}  // namespace codavert
