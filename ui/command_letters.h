// The fifteen commands of the main screen's two menu bars: each one's letter,
// where the letter stands, and which key gives which command.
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

// The command a key gives: its letter in either case; none for any other key.
std::optional<MenuCommand> CommandOfKey(std::string_view key);

// Rewrites the fifteen command letters in the current colours.
void PaintCommandLetters(Console& con);

}  // namespace codavert
