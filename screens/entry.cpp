// Entry fields (not built yet).
#include "screens/entry.h"

namespace codavert {

void EnterDecimal(Console&, State&) {}
void EnterHex(Console&, State&) {}
void EnterBinary(Console&, State&) {}
void EnterEbcdic(Console&, State&) {}
void EnterCharacter(Console&, State&) {}
void EnterMnemonic(Console&, State&) {}

}  // namespace codavert
