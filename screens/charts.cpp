// Charts (not built yet).
#include "screens/charts.h"

namespace codavert {

void ShowHexChart(Console&, State&) {}
void ShowBinaryChart(Console&, State&) {}

}  // namespace codavert
