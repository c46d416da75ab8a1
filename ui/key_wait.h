// The key waits: every loop that waits for the user waits through one of
// these, and the key that ended the wait is what it returns. A screen that takes the
// mouse says what its clicks and the wheel mean, as the keys they stand for;
// elsewhere, and where a click hits nothing, the mouse does nothing.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "ui/session.h"

namespace codavert {

// What the mouse means on a screen.
struct MouseMap {
  // A left press on an item of the main screen's menu bars (rows 1 and 25)
  // is its command letter (MenuLetterAt).
  bool menu_bars = false;
  // A left press on an item of a key line (row 1) is the key of the item's
  // red letters (BarKeyAt).
  bool top_bar = false;
  // The keys the wheel turned up and down stands for; "": none.
  std::string_view wheel_up{};
  std::string_view wheel_down{};
  // A left press anywhere is this key; "": none.
  std::string_view any_press{};
  // A left press elsewhere: the screen acts on it and returns the key it
  // stands for ("": nothing there).
  std::string (*press)(Session& s, int row, int col) = nullptr;
};
// The mouse does nothing.
inline constexpr MouseMap kNoMouse{};

// The key of the key line's item under row, col: the item is a run of cells
// without two spaces together, its key the text of its red letters (a key
// line's keys are red): "ESC" is Esc, a letter that letter. "" when there
// is no item or it has no red letter.
std::string BarKeyAt(const Screen& screen, int row, int col);
// The key a mouse event stands for on a screen with that map; "": none.
std::string KeyOfMouse(Console& con, Session& s, const MouseMap& mouse, const MouseEvent& event);

// Reads keys until one comes, and returns it; for screens on which nothing
// changes with time, so it sleeps without limit until a key, a resize or a
// signal.
std::string WaitForKey(Console& con, Session& s, const MouseMap& mouse = kNoMouse);
// The same, the key with its glyph flag (Input::glyph): for a line that
// takes typed text.
Input WaitForTypedKey(Console& con, Session& s, const MouseMap& mouse = kNoMouse);
// The same, also returning when a character is typed that the chosen page
// has no code for (Input::uncoded, with no key): for the character entry,
// which takes the code of what is typed and beeps at what has none.
Input WaitForKeyOrUncoded(Console& con, Session& s);
// Reads keys until Esc comes; every other key does nothing.
void WaitForEsc(Console& con, Session& s, const MouseMap& mouse = kNoMouse);
// The main loop's wait: reads keys until one comes, and returns it,
// rewriting the clock line's time and date before the first read and on
// every pass; it wakes at each new minute.
std::string ClockKeyWait(Console& con, Session& s, const MouseMap& mouse = kNoMouse);

}  // namespace codavert
