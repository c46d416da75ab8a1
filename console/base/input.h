// What the user does at the keyboard and the mouse, as the program reads it:
// a key text, or a mouse event on the screen's cells.
#pragma once

#include <optional>
#include <string>

namespace codavert {

// What a mouse report says happened.
enum class MouseAction { kPress, kRelease, kWheelUp, kWheelDown };
enum class MouseButton { kLeft, kMiddle, kRight, kNone };

// One mouse event at a cell: row 1.. from the top, column 1.. from the left
// (beyond the 25 x 80 screen when the terminal is larger).
struct MouseEvent {
  MouseAction action = MouseAction::kPress;
  MouseButton button = MouseButton::kNone;
  int row = 0;
  int col = 0;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// One read of the keyboard and the mouse: a key text (empty: no key), or a
// mouse event instead.
struct Input {
  std::string key;
  std::optional<MouseEvent> mouse;
  // The key is a character typed or pasted as itself whose code is also a
  // control key's: ♪ is code 13 as Enter is, ◘ code 8 as Backspace. Only
  // keys are keys: a line that takes text takes it as that character.
  bool glyph = false;
  // A character was typed that the chosen page has no code for: no key (key
  // is empty), but the character entry, which takes the code of what is
  // typed, says so.
  bool uncoded = false;
  friend bool operator==(const Input&, const Input&) = default;
};

}  // namespace codavert
