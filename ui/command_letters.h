// The fifteen commands of the main screen's two menu bars: the bars' texts,
// each command's letter, where the letter stands, which key gives which
// command and which item of the bars a click is on.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"

namespace codavert {

// The fifteen commands of the menu bars.
enum class MenuCommand {
  kHelp,
  kDecimal,
  kHex,
  kBinary,
  kEbcdic,
  kCharacter,
  kMnemonic,
  kPrint,
  kQuit,
  kHexChart,
  kBinaryChart,
  kNext,
  kPrevious,
  kDefinition,
  kShell,
};

// The two menu bars as drawn (the command letters are painted over them).
inline constexpr std::string_view kTopMenuBar =
    "  HeLp  Decimal  Hexadecimal  Binary  Ebcdic  Character  Mnemonic  PrinT  Quit  ";
inline constexpr std::string_view kBottomMenuBar =
    "   HeX-Chart  BInary-Chart  Next  Previous  Mnemonic-DeFinition  Run-Command    ";

// Each command's letter (upper case; the key is either case) and where the
// letter stands on the menu bars.
struct CommandLetter {
  int row;
  int col;
  char letter;
  MenuCommand command;
};
// clang-format off
inline constexpr CommandLetter kCommandLetters[] = {
    {1, 5, 'L', MenuCommand::kHelp},
    {1, 9, 'D', MenuCommand::kDecimal},
    {1, 18, 'H', MenuCommand::kHex},
    {1, 31, 'B', MenuCommand::kBinary},
    {1, 39, 'E', MenuCommand::kEbcdic},
    {1, 47, 'C', MenuCommand::kCharacter},
    {1, 58, 'M', MenuCommand::kMnemonic},
    {1, 72, 'T', MenuCommand::kPrint},
    {1, 75, 'Q', MenuCommand::kQuit},
    {25, 6, 'X', MenuCommand::kHexChart},
    {25, 16, 'I', MenuCommand::kBinaryChart},
    {25, 29, 'N', MenuCommand::kNext},
    {25, 35, 'P', MenuCommand::kPrevious},
    {25, 56, 'F', MenuCommand::kDefinition},
    {25, 66, 'R', MenuCommand::kShell},
};
// clang-format on

// Every letter stands in its bar's text where the table says.
constexpr bool LettersStandInTheBars() {
  for (const CommandLetter& l : kCommandLetters) {
    const std::string_view bar = l.row == 1 ? kTopMenuBar : kBottomMenuBar;
    if ((l.row != 1 && l.row != kRows) || bar.size() != kCols || bar[l.col - 1] != l.letter) {
      return false;
    }
  }
  return true;
}
static_assert(LettersStandInTheBars());

// The command a key gives: its letter in either case; none for any other key.
std::optional<MenuCommand> CommandOfKey(std::string_view key);

// The command letter of the menu bars' item at row, col: an item is a run
// of its bar's text without two spaces together, and its command the one
// whose letter stands in it; none off the items.
std::optional<char> MenuLetterAt(int row, int col);

// Rewrites the fifteen command letters in the current colours.
void PaintCommandLetters(Console& con);

}  // namespace codavert
