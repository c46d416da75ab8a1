// Entering a value in any view: the decimal, hex, binary and EBCDIC fields,
// the character and mnemonic entries.
#pragma once

#include "codes/state.h"
#include "console/console.h"

namespace codavert {

// D: finds the code of a typed decimal value.
void EnterDecimal(Console& con, State& st);
// H: finds the code of a typed hex value.
void EnterHex(Console& con, State& st);
// B: finds the code of a typed binary value.
void EnterBinary(Console& con, State& st);
// E: finds the code of a typed EBCDIC value.
void EnterEbcdic(Console& con, State& st);
// C: the code of the next one-character key becomes the current code.
void EnterCharacter(Console& con, State& st);
// M: finds the code of a typed mnemonic among codes 0..128.
void EnterMnemonic(Console& con, State& st);

}  // namespace codavert
