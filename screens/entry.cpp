// The entry commands: the member table of the six entry fields, opening and
// closing a field in the value panel, and the search text of each view.
#include "screens/entry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "codes/search.h"
#include "ui/command_letters.h"
#include "ui/draw.h"
#include "ui/field_editor.h"
#include "ui/key_wait.h"
#include "ui/value_panel.h"

namespace codavert {

namespace {

// The row of the value panel, where every entry field lies.
constexpr int kFieldRow = kValuePanelRow;
// An open field's labels blink in bright white.
constexpr Colors kOpenLabelColors = Blinking({color::kWhite, color::kBlue});

// A field label: a word in a heading box of the conversion table.
struct Label {
  int row;
  int col;
  std::string_view text;
};

// One entry command.
struct Member {
  std::array<Label, 2> labels;  // an empty text: no second label
  int col;                      // the field's first column on row 20
  // What the field takes and how its text is searched; the character entry
  // reads its key itself and has none.
  const ViewSearch* search;
};

// clang-format off
//                            labels                                     col  search
constexpr Member kDecimal  {{{{15,  4, "ASCII"},  {16,  5, "Dec"}}},     5,   &kDecimalSearch};
constexpr Member kHex      {{{{15, 15, "ASCII"},  {16, 16, "Hex"}}},     17,  &kHexSearch};
constexpr Member kBinary   {{{{15, 27, "ASCII"},  {16, 27, "Binary"}}},  26,  &kBinarySearch};
constexpr Member kEbcdic   {{{{15, 40, "EBCDIC"}, {16, 41, "Hex"}}},     42,  &kEbcdicSearch};
constexpr Member kCharacter{{{{16, 52, "Chr"},    {}}},                  53,  nullptr};
constexpr Member kMnemonic {{{{16, 61, "Mnem"},   {}}},                  62,  &kMnemonicSearch};
// clang-format on

// Writes the member's labels in the given colours.
void WriteLabels(Console& con, const Member& m, Colors c) {
  for (const Label& l : m.labels) {
    if (!l.text.empty()) WriteAt(con, l.row, l.col, c, l.text);
  }
}

// Opens the field: blinking labels, dimmed command letters, the field blanked
// and the cursor shown at its start.
void OpenField(Console& con, const Member& m) {
  WriteLabels(con, m, kOpenLabelColors);
  UseColors(con, kBarColors);
  PaintCommandLetters(con);
  UseColors(con, kFieldColors);
  con.Locate(kFieldRow, m.col);
  // The character field is the one cell where the character stands.
  const int width = m.search != nullptr ? m.search->width : 1;
  con.PutText(Rep(width, " "));
  con.Locate(kFieldRow, m.col, kCursorShown);
}

// Closes the field: the panel of the current code, the labels and the
// command letters in their normal colours.
void CloseField(Console& con, const Session& s, const Member& m) {
  ShowValuePanel(con, s);
  WriteLabels(con, m, kHeadingColors);
  UseColors(con, kLetterColors);
  PaintCommandLetters(con);
}

// A field entry: open, edit, search (beeping when nothing matches), close.
void EnterValue(Console& con, Session& s, const Member& m) {
  OpenField(con, m);
  const ViewSearch& search = *m.search;
  const KeyRule rule{.accepted = search.accepted, .upper_case = search.upper_case};
  // The rule has no cancel key: the edit ends with Enter and a text.
  const std::string typed = *EditField(con, s, kFieldRow, m.col, search.width, rule);
  if (const std::optional<int> row = FindTyped(s.codes, search, typed)) {
    s.current_code = *row;
  } else {
    con.Beep();
  }
  CloseField(con, s, m);
}

}  // namespace

void EnterDecimal(Console& con, Session& s) {
  EnterValue(con, s, kDecimal);
}
void EnterHex(Console& con, Session& s) {
  EnterValue(con, s, kHex);
}
void EnterBinary(Console& con, Session& s) {
  EnterValue(con, s, kBinary);
}
void EnterEbcdic(Console& con, Session& s) {
  EnterValue(con, s, kEbcdic);
}
void EnterMnemonic(Console& con, Session& s) {
  EnterValue(con, s, kMnemonic);
}

void EnterCharacter(Console& con, Session& s) {
  OpenField(con, kCharacter);
  for (;;) {
    const std::string key = WaitForKeyOrUncoded(con, s).key;
    // A two-character key (F1, Alt+X) or a character the page lacks is no
    // code: it beeps, as a value that finds none does, and the field stays.
    if (key.size() != 1 || key[0] == '\0') {
      con.Beep();
      continue;
    }
    s.current_code = static_cast<unsigned char>(key[0]) + 1;
    break;
  }
  CloseField(con, s, kCharacter);
}

}  // namespace codavert
