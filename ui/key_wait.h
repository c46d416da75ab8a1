// The key waits: every loop that waits for the user waits through one of
// these, leaving the key in the state's last key. A screen that takes the
// mouse says what its clicks and the wheel mean, as the keys they stand for;
// elsewhere, and where a click hits nothing, the mouse does nothing.
#pragma once

#include <string>
#include <string_view>

#include "codes/state.h"
#include "console/console.h"

namespace codavert {

// What the mouse means on a screen.
struct MouseMap {
  // A left press on an item of row 1 (or of row 25) is the key of the
  // item's red letters (BarKeyAt).
  bool top_bar = false;
  bool bottom_bar = false;
  // The keys the wheel turned up and down stands for; "": none.
  std::string_view wheel_up{};
  std::string_view wheel_down{};
  // A left press anywhere is this key; "": none.
  std::string_view any_press{};
  // A left press elsewhere: the screen acts on it and returns the key it
  // stands for ("": nothing there).
  std::string (*press)(State& st, int row, int col) = nullptr;
};
// The mouse does nothing.
inline constexpr MouseMap kNoMouse{};

// The key of the bar item under row, col: the item is a run of cells
// without two spaces together, its key the text of its red letters
// (command letters and keys are red on the bars): "ESC" is Esc, a letter
// that letter. "" when there is no item or it has no red letter.
std::string BarKeyAt(const Screen& screen, int row, int col);
// The key a mouse event stands for on a screen with that map; "": none.
std::string KeyOfMouse(Console& con, State& st, const MouseMap& mouse, const MouseEvent& event);

// Reads keys until one comes, leaving it in the last key, and returns it
// (a mouse event as the key it stands for) with its glyph flag; for screens
// on which nothing changes with time, so it sleeps until a key, a resize or
// a signal.
Input WaitForKey(Console& con, State& st, const MouseMap& mouse = kNoMouse);
// Reads keys until Esc comes; every other key does nothing.
void WaitForEsc(Console& con, State& st, const MouseMap& mouse = kNoMouse);
// The main loop's wait: reads keys until one comes, rewriting the clock
// line's time and date before the first read and on every pass; it wakes
// at each new minute.
void ClockKeyWait(Console& con, State& st, const MouseMap& mouse = kNoMouse);

}  // namespace codavert
