// The one-line field editor the entry fields and the command shell share:
// what keys it takes and how it draws what is typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "ui/draw.h"
#include "ui/session.h"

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
  Colors colors = kFieldColors;
  // Backspace blanks the field with a line end after the spaces.
  bool blank_line_end = true;
  // The one-character key that abandons the edit (after upper-casing);
  // "": none.
  std::string_view cancel = {};
};

// One key typed into a field: its text, and whether it is a character
// typed as itself whose code is a control key's too (Input::glyph).
struct FieldKey {
  std::string text;
  bool glyph = false;
};

// Edits the field of width characters at row, col until Enter and returns the
// typed keys, or nothing on the rule's cancel key; the caller has blanked the
// field and placed the cursor. The typed keys are codes in the chosen PC
// page (the keyboard reads characters through it), so they are shown in it.
// Only the keys Enter and Backspace end and edit the line: ♪ and ◘ typed
// as characters are characters, taken (as their glyphs) where the rule
// takes any key and ignored elsewhere.
std::optional<std::vector<FieldKey>> EditFieldKeys(Console& con, Session& s, int row, int col,
                                                   int width, const KeyRule& rule);
// The same, with the typed keys as one text.
std::optional<std::string> EditField(Console& con, Session& s, int row, int col, int width,
                                     const KeyRule& rule);

}  // namespace codavert
