// Entering a value in any view: the decimal, hex, binary and EBCDIC fields,
// the character and mnemonic entries.
#pragma once

#include "console/console.h"
#include "ui/session.h"

namespace codavert {

// D: finds the code of a typed decimal value.
void EnterDecimal(Console& con, Session& s);
// H: finds the code of a typed hex value.
void EnterHex(Console& con, Session& s);
// B: finds the code of a typed binary value.
void EnterBinary(Console& con, Session& s);
// E: finds the code of a typed EBCDIC value.
void EnterEbcdic(Console& con, Session& s);
// C: the code of the next one-character key becomes the current code.
void EnterCharacter(Console& con, Session& s);
// M: finds the code of a typed mnemonic among codes 0..128.
void EnterMnemonic(Console& con, Session& s);

}  // namespace codavert
