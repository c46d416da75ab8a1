// The command letters.
#include "ui/command_letters.h"

namespace codavert {

std::optional<MenuCommand> CommandOfKey(std::string_view key) {
  for (const CommandLetter& l : kCommandLetters) {
    // The first match in table order wins.
    if (key::IsLetter(key, l.letter)) return l.command;
  }
  return std::nullopt;
}

void PaintCommandLetters(Console& con) {
  for (const auto& l : kCommandLetters) {
    con.Locate(l.row, l.col);
    // A lone char has no terminating null, so the view is given its length, 1.
    con.PutText(std::string_view(&l.letter, 1));
  }
}

}  // namespace codavert
