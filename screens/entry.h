// Entering a value in any view: the decimal, hex, binary and EBCDIC fields,
// the character and mnemonic entries, the one-line field editor and the
// column search they share.
#pragma once

#include "console/console.h"
#include "core/state.h"

namespace codavert {

void EnterDecimal(Console& con, State& st);
void EnterHex(Console& con, State& st);
void EnterBinary(Console& con, State& st);
void EnterEbcdic(Console& con, State& st);
void EnterCharacter(Console& con, State& st);
void EnterMnemonic(Console& con, State& st);

}  // namespace codavert
