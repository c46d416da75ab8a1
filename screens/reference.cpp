// Reference screens (not built yet).
#include "screens/reference.h"

namespace codavert {

void ShowMnemonicDefinition(Console&, State&) {}
void ShowHelpScreens(Console&, State&) {}

}  // namespace codavert
