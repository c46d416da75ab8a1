// Printed chart (not built yet).
#include "print/print_chart.h"

namespace codavert {

void PrintConversionChart(Console&, State&) {}

}  // namespace codavert
