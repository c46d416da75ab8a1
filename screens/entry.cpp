// The entry commands: the member table of the six entry fields, opening and
// closing a field in the value panel, and the search text of each view.
#include "screens/entry.h"

#include <algorithm>
#include <array>
#include <string>

#include "codes/code_table.h"
#include "ui/draw.h"
#include "ui/field_editor.h"
#include "ui/key_wait.h"
#include "ui/value_panel.h"

namespace codavert {

namespace {

// The row of the value panel, where every entry field lies.
constexpr int kFieldRow = 20;
// An open field's labels blink in bright white.
constexpr Colors kOpenLabelColors = Blinking({color::kWhite, color::kBlue});

// A field label: a word in a heading box of the conversion table.
struct Label {
  int row;
  int col;
  std::string_view text;
};

// How a typed text becomes the text of a code-table column: zeros put in
// front up to zero_fill characters (when anything was typed), spaces in front
// up to right_align characters, lead spaces, then spaces after it up to width.
struct SearchForm {
  int zero_fill;
  int right_align;
  int lead;
  int width;
};

// One entry command.
struct Member {
  std::array<Label, 2> labels;  // an empty text: no second label
  int col;                      // the field's first column on row 20
  int width;
  KeyRule rule;
  View column;  // the view searched
  SearchForm form;
  bool search_when_empty;  // an empty field is still searched
  int last_row;            // the last code-table row searched
};

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kBits = "01";
constexpr std::string_view kLettersAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

constexpr KeyRule kDigitKeys{.accepted = kDigits};
constexpr KeyRule kHexKeys{.accepted = kHexDigits, .upper_case = true};
constexpr KeyRule kBitKeys{.accepted = kBits};
constexpr KeyRule kMnemonicKeys{.accepted = kLettersAndDigits, .upper_case = true};

// clang-format off
//                            labels                                     col  width  rule            column            form            empty  last row
constexpr Member kDecimal  {{{{15,  4, "ASCII"},  {16,  5, "Dec"}}},     5,   3,     kDigitKeys,     View::kDecimal,   {0, 5, 0, 7},   true,  kLastCodeRow};
constexpr Member kHex      {{{{15, 15, "ASCII"},  {16, 16, "Hex"}}},     17,  2,     kHexKeys,       View::kHex,       {2, 5, 0, 7},   true,  kLastCodeRow};
constexpr Member kBinary   {{{{15, 27, "ASCII"},  {16, 27, "Binary"}}},  26,  8,     kBitKeys,       View::kBinary,    {8, 9, 0, 10},  false, kLastCodeRow};
constexpr Member kEbcdic   {{{{15, 40, "EBCDIC"}, {16, 41, "Hex"}}},     42,  2,     kHexKeys,       View::kEbcdic,    {2, 5, 0, 8},   false, kLastCodeRow};
// The character entry reads its key itself: it has no editor rule and no search.
constexpr Member kCharacter{{{{16, 52, "Chr"},    {}}},                  53,  1,     {},             View::kCharacter, {},             false, 0};
constexpr Member kMnemonic {{{{16, 61, "Mnem"},   {}}},                  62,  3,     kMnemonicKeys,  View::kMnemonic,  {0, 0, 2, 6},   false, 129};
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
  con.PutText(Console::RepeatText(m.width, ' '));
  con.Locate(kFieldRow, m.col, true);
}

// Closes the field: the panel of the current code, the labels and the
// command letters in their normal colours.
void CloseField(Console& con, const State& st, const Member& m) {
  ShowValuePanel(con, st);
  WriteLabels(con, m, kHeadingColors);
  UseColors(con, kLetterColors);
  PaintCommandLetters(con);
}

// The search text of a typed text, in the form of the member's column.
std::string SearchText(const SearchForm& f, std::string_view typed) {
  std::string t(typed);
  const auto size = [&] { return static_cast<int>(t.size()); };
  if (!t.empty() && size() < f.zero_fill)
    t.insert(0, Console::RepeatText(f.zero_fill - size(), '0'));
  if (size() < f.right_align) t.insert(0, Console::RepeatText(f.right_align - size(), ' '));
  t.insert(0, Console::RepeatText(f.lead, ' '));
  if (size() < f.width) t += Console::RepeatText(f.width - size(), ' ');
  return t;
}

// A field entry: open, edit, search (beeping when nothing matches), close.
void EnterValue(Console& con, State& st, const Member& m) {
  OpenField(con, m);
  const std::string typed = EditField(con, st, kFieldRow, m.col, m.width, m.rule);
  bool found = false;
  if (!typed.empty() || m.search_when_empty) {
    found = FindCode(st, m.column, SearchText(m.form, typed), m.last_row);
  }
  if (!found) con.Beep();
  CloseField(con, st, m);
}

}  // namespace

void EnterDecimal(Console& con, State& st) {
  EnterValue(con, st, kDecimal);
}
void EnterHex(Console& con, State& st) {
  EnterValue(con, st, kHex);
}
void EnterBinary(Console& con, State& st) {
  EnterValue(con, st, kBinary);
}
void EnterEbcdic(Console& con, State& st) {
  EnterValue(con, st, kEbcdic);
}
void EnterMnemonic(Console& con, State& st) {
  EnterValue(con, st, kMnemonic);
}

void EnterCharacter(Console& con, State& st) {
  OpenField(con, kCharacter);
  for (;;) {
    WaitForKey(con, st);
    if (st.last_key.size() != 1) continue;  // two-character keys choose nothing
    const auto code = static_cast<unsigned char>(st.last_key[0]);
    if (code == 0) continue;
    st.current_code = code + 1;
    break;
  }
  CloseField(con, st, kCharacter);
}

}  // namespace codavert
