// The mnemonic definition screen: the choice of the current code's mnemonic
// or one from the list, the entry of a name, and the lookup of its
// definition in ascii.mne, read afresh from its start at every lookup.
#include <optional>
#include <string>

#include "codes/definitions.h"
#include "codes/view_format.h"
#include "screens/full_frame.h"
#include "screens/reference.h"
#include "ui/draw.h"
#include "ui/field_editor.h"
#include "ui/key_wait.h"

namespace codavert {

namespace {

// Codes 0..32 (code-table rows 1..33) have mnemonics offered here.
constexpr int kLastNamedRow = 33;
// The list's left column holds rows 1..17, the right one rows 18..33.
constexpr int kListRows = 17;
// Body lines shown below the title, the end marker included.
constexpr int kFirstBodyRow = 5;
constexpr int kLastBodyRow = 24;
// Where the typed name is shown in the select state.
constexpr int kFieldRow = 23;
constexpr int kFieldCol = 56;
constexpr int kFieldWidth = 3;

// The mnemonic name of a code-table row.
std::string NameOfRow(const CodeTable& table, int row) {
  return std::string(MnemonicName(table.ViewText(row, View::kMnemonic)));
}

// Column of a centred title: 42 - length / 2, a half going to the even
// neighbour.
int TitleColumn(std::size_t length) {
  const long long twice = 84 - static_cast<long long>(length);
  const long long low = twice >= 0 ? twice / 2 : -((1 - twice) / 2);
  const long long col = (twice % 2 == 0 || low % 2 == 0) ? low : low + 1;
  return col < 1 ? 1 : static_cast<int>(col);
}

// The mnemonic names of the list and the typed name's field.
constexpr Colors kListColors = kPageColors;
constexpr Colors kPickedListColors{color::kRed, color::kCyan};
constexpr Colors kTypedNameColors{color::kBlue, color::kCyan};
// The definition's title.
constexpr Colors kTitleColors{color::kYellow, color::kCyan};

// The 33 mnemonic names in two columns, in the current colours; leaves the
// cursor at row 21, column 49.
void DrawMnemonicList(Console& con, const CodeTable& table) {
  for (int i = 1; i <= kListRows; ++i) {
    con.Locate(i + 4, 29);
    con.PutText(" ");
    con.PutLine(NameOfRow(table, i));
    con.Locate(i + 4, 49);
    if (i < kListRows) {
      con.PutText(" ");
      con.PutLine(NameOfRow(table, i + kListRows));
    }
  }
}

// The choice state's screen: row 1 with its choices, the frame and the list.
void DrawChoiceScreen(Console& con, const Session& s) {
  DrawKeyLine(con, kLetterColors, {kEscToMenu});
  Write(con, kBarColors, kChoiceGap);
  if (s.current_code <= kLastNamedRow) {
    // The current code's name blinks in yellow after its choice.
    WriteKeyChoice(con, {"U", "se Default Mnemonic "});
    UseColors(con, Blinking({color::kYellow, color::kGrey}));
    con.PutText(NameOfRow(s.codes, s.current_code));
    con.PutText(kChoiceGap);
  }
  WriteKeyChoice(con, {"S", "elect a Mnemonic"});
  DrawFullFrame(con, "[ Mnemonic Definition Screen ]", 22, kPageColors);
  UseColors(con, kListColors);
  DrawMnemonicList(con, s.codes);
}

// The name field takes letters, upper-cased, and the digits 1..4; 0 leaves
// for the main menu.
constexpr KeyRule kNameKeys{.accepted = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234",
                            .upper_case = true,
                            .colors = kTypedNameColors,
                            .cancel = "0"};

// The select state: the list in red and the name field. Returns the typed
// name on Enter, nothing on 0.
std::optional<std::string> SelectMnemonic(Console& con, Session& s) {
  UseColors(con, kPickedListColors);
  DrawMnemonicList(con, s.codes);
  con.Locate(std::nullopt, 51);
  con.PutText("0");
  UseColors(con, kListColors);
  con.PutLine(" Main Menu");
  DrawKeyLine(con, kBarColors, {});
  WriteAt(con, kFieldRow, 28, kPageColors, "Enter Mnemonic from List ->");
  UseColors(con, kTypedNameColors);
  con.Locate(kFieldRow, kFieldCol);
  con.PutLine(Rep(kFieldWidth, " "));
  con.Locate(kFieldRow, kFieldCol, kCursorShown);
  return EditField(con, s, kFieldRow, kFieldCol, kFieldWidth, kNameKeys);
}

// Closes the definitions file and clears the file flag.
void CloseDefinitions(Console& con, Session& s) {
  con.CloseAll();
  s.file_flag = FileFlag::kNone;
}

// Shows the definition whose name field has just been read: the name, the
// centred title and the body up to the end marker or row 24.
void ShowDefinition(Console& con, const std::string& name) {
  UseColors(con, kPageHeadingColors);
  con.Locate(4, 41, kCursorHidden);
  con.PutLine(name);
  const std::string title = con.ReadField();
  con.Locate(3, TitleColumn(title.size()));
  UseColors(con, kTitleColors);
  con.PutLine(title);
  UseColors(con, kPageColors);
  for (int row = kFirstBodyRow; row <= kLastBodyRow; ++row) {
    const std::string line = con.ReadField();
    con.Locate(row, 6);
    con.PutText(line);
    if (line == kDefinitionEndMarker) break;
  }
}

// Clears the frame and shows the definition of a name from the file, or the
// "Could not Locate " line. A failed read leaves through the error trap with
// the file still open and the flag set; the trap closes and clears them.
void LookUpMnemonic(Console& con, Session& s, std::string wanted) {
  if (wanted.size() == 2) wanted += ' ';
  // Here the space after ESC is red too.
  DrawKeyLine(con, kLetterColors, {{"ESC ", "to Return to Menu"}});
  UseColors(con, kPageColors);
  BlankFrameInside(con, 23);
  s.file_flag = FileFlag::kDefinitions;
  con.OpenInput(kDefinitionsFile);
  for (;;) {
    if (con.AtEnd()) {
      CloseDefinitions(con, s);
      return;
    }
    const std::string field = con.ReadField();
    if (field == kDefinitionsEnd) {
      CloseDefinitions(con, s);
      con.Beep();
      con.Locate(12, 30, kCursorHidden);
      con.PutText("Could not Locate ");
      con.SetColor(kTypedNameColors.fg);
      con.PutText(wanted);
      return;
    }
    if (field == wanted) {
      ShowDefinition(con, field);
      CloseDefinitions(con, s);
      return;
    }
  }
}

}  // namespace

// The mouse on the choice and definition states: the key line's choices.
constexpr MouseMap kKeyLineMouse{.top_bar = true};

// The choice state, then the lookup and the wait for Esc.
void ShowMnemonicDefinition(Console& con, Session& s) {
  DrawChoiceScreen(con, s);
  std::string wanted;
  for (;;) {
    const std::string key = WaitForKey(con, s, kKeyLineMouse);
    if (key == key::kEsc) return;
    if (key::IsLetter(key, 'U') && s.current_code <= kLastNamedRow) {
      wanted = NameOfRow(s.codes, s.current_code);
      break;
    }
    if (key::IsLetter(key, 'S')) {
      std::optional<std::string> typed = SelectMnemonic(con, s);
      if (!typed) return;
      wanted = *typed;
      break;
    }
  }
  LookUpMnemonic(con, s, wanted);
  WaitForEsc(con, s, kKeyLineMouse);
}

}  // namespace codavert
