// Entering a value in any view: the decimal, hex, binary and EBCDIC fields,
// the character and mnemonic entries, the one-line field editor and the
// column search they share.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "core/state.h"

namespace codavert {

// What a field editor takes and how it draws the field.
struct KeyRule {
  // The one-character keys taken into the field.
  std::string_view accepted;
  // Every key other than Enter and Backspace is taken (two-character keys
  // too, each counting as one); accepted is then not looked at.
  bool any_key = false;
  // Lower-case letters are turned into upper case before the test.
  bool upper_case = false;
  // Colours of the typed text.
  int fg = 0;
  int bg = 2;
  // Backspace blanks the field with a line end after the spaces.
  bool blank_line_end = true;
};

// Edits the field of width characters at row, col until Enter and returns the
// typed text; the caller has blanked the field and placed the cursor.
std::string EditField(Console& con, State& st, int row, int col, int width, const KeyRule& rule);

// Compares the view of rows 1..last_row with text; the last equal row becomes
// the current code. False when no row is equal.
bool FindCode(State& st, View column, std::string_view text, int last_row);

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
