// The key waits, and the keys of mouse events.
#include "ui/key_wait.h"

#include <string>

#include "console/model/colors.h"
#include "ui/clock_line.h"
#include "ui/command_letters.h"

namespace codavert {

namespace {

// The key read, or the key a mouse event stands for ("" for none).
Input KeyOrMouse(Console& con, Session& s, const MouseMap& mouse, Input in) {
  if (in.mouse) return Input{KeyOfMouse(con, s, mouse, *in.mouse), std::nullopt, false, false};
  return in;
}

}  // namespace

std::string BarKeyAt(const Screen& screen, int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return "";
  const auto blank = [&](int c) { return screen.At(row, c).code == ' '; };
  // Two spaces together end an item; so do the row's ends.
  const auto gap = [&](int c) {
    return blank(c) && ((c > 1 && blank(c - 1)) || (c < kCols && blank(c + 1)));
  };
  if (gap(col)) return "";
  int first = col, last = col;
  while (first > 1 && !gap(first - 1)) --first;
  while (last < kCols && !gap(last + 1)) ++last;
  std::string letters;
  for (int c = first; c <= last; ++c) {
    const Cell& cell = screen.At(row, c);
    if (cell.attr.fg == color::kRed && !blank(c)) letters += static_cast<char>(cell.code);
  }
  if (letters == "ESC") return std::string(key::kEsc);
  if (letters.size() == 1) return letters;
  return "";
}

std::string KeyOfMouse(Console& con, Session& s, const MouseMap& mouse, const MouseEvent& event) {
  switch (event.action) {
    case MouseAction::kWheelUp:
      return std::string(mouse.wheel_up);
    case MouseAction::kWheelDown:
      return std::string(mouse.wheel_down);
    case MouseAction::kRelease:
      return "";
    case MouseAction::kPress:
      break;
  }
  if (event.button != MouseButton::kLeft) return "";
  if (!mouse.any_press.empty()) return std::string(mouse.any_press);
  if (mouse.menu_bars && (event.row == 1 || event.row == kRows)) {
    const std::optional<char> letter = MenuLetterAt(event.row, event.col);
    return letter ? std::string(1, *letter) : "";
  }
  if (mouse.top_bar && event.row == 1) return BarKeyAt(con.screen(), event.row, event.col);
  if (mouse.press != nullptr) return mouse.press(s, event.row, event.col);
  return "";
}

Input WaitForTypedKey(Console& con, Session& s, const MouseMap& mouse) {
  // Nothing these screens show changes with time: the wait wakes for input
  // only.
  Input in;
  do {
    in = KeyOrMouse(con, s, mouse, con.WaitInputWithoutLimit());
  } while (in.key.empty());
  return in;
}

std::string WaitForKey(Console& con, Session& s, const MouseMap& mouse) {
  return WaitForTypedKey(con, s, mouse).key;
}

Input WaitForKeyOrUncoded(Console& con, Session& s) {
  Input in;
  do {
    in = KeyOrMouse(con, s, kNoMouse, con.WaitInputWithoutLimit());
  } while (in.key.empty() && !in.uncoded);
  return in;
}

void WaitForEsc(Console& con, Session& s, const MouseMap& mouse) {
  while (WaitForKey(con, s, mouse) != key::kEsc) {
  }
}

std::string ClockKeyWait(Console& con, Session& s, const MouseMap& mouse) {
  // The first pass rewrites the clock line before it waits: the time that
  // went by since the line was last written (an entry, a command) shows at
  // once, not at the next minute.
  RewriteClockTimes(con, s);
  std::string key;
  do {
    key = KeyOrMouse(con, s, mouse, con.WaitInputUntilNextMinute()).key;
    RewriteClockTimes(con, s);
  } while (key.empty());
  return key;
}

}  // namespace codavert
