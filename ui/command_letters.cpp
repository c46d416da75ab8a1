// The command letters.
#include "ui/command_letters.h"

namespace codavert {

// Keys, clicks and painting all work from kCommandLetters, so a letter's place, its key and its
// command agree; a click yields a letter, not a command.
std::optional<MenuCommand> CommandOfKey(std::string_view key) {
  for (const CommandLetter& l : kCommandLetters) {
    if (key::IsLetter(key, l.letter)) return l.command;
  }
  return std::nullopt;
}

std::optional<char> MenuLetterAt(int row, int col) {
  // Must come first: the lookups below index the bar by column without a check.
  if ((row != 1 && row != kRows) || col < 1 || col > kCols) return std::nullopt;
  const std::string_view bar = row == 1 ? kTopMenuBar : kBottomMenuBar;
  const auto blank = [&](int c) { return bar[c - 1] == ' '; };
  // Two spaces together end an item; so do the bar's ends.
  const auto gap = [&](int c) {
    return blank(c) && ((c > 1 && blank(c - 1)) || (c < kCols && blank(c + 1)));
  };
  if (gap(col)) return std::nullopt;
  int first = col, last = col;
  while (first > 1 && !gap(first - 1)) --first;
  while (last < kCols && !gap(last + 1)) ++last;
  for (const CommandLetter& l : kCommandLetters) {
    if (l.row == row && l.col >= first && l.col <= last) return l.letter;
  }
  return std::nullopt;
}

void PaintCommandLetters(Console& con) {
  for (const auto& l : kCommandLetters) {
    con.Locate(l.row, l.col);
    con.PutText(std::string_view(&l.letter, 1));
  }
}

}  // namespace codavert
