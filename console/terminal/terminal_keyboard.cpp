// The terminal's keyboard part.
#include "console/terminal/terminal_keyboard.h"

#include <optional>

namespace codavert {

Input TerminalKeyboard::ReadInput(KeyWait wait) {
  session_.CheckGone();
  session_.HandleSignals();
  if (session_.too_small()) pump_.WaitWhileTooSmall();

  // A key decoded already, or one in the bytes the terminal has ready: its
  // handling changes the screen again, so no frame goes out for the screen
  // as it is now, unless the last one is getting old. Keys typed by hand
  // find the screen shown by the read that waited for them.
  std::optional<Input> k = pump_.DecodedInput();
  if (!k && pump_.ReadReadyInput()) k = pump_.DecodedInput();
  if (k) {
    if (session_.FrameDue()) session_.Flush();
    session_.CheckGone();
    return *k;
  }

  // No more input: the screen goes out complete before any wait.
  session_.Flush();
  session_.CheckGone();
  k = pump_.InputAfterEscWait();  // the rest of a lone ESC's sequence
  if (!k) {
    bool came = false;
    switch (wait) {
      case KeyWait::kNone:
        break;
      case KeyWait::kUntilNextMinute:
        // A loop that waits for a key sleeps until a key, a signal, the
        // clock's next minute (all the clock line shows) or a setting of
        // the clock.
        came = pump_.WaitForInputUntilNextMinute();
        break;
      case KeyWait::kWithoutLimit:
        // Nothing on the screen changes with time: only a key, a resize or
        // a signal wakes the program.
        came = pump_.WaitForInputWithoutLimit();
        break;
    }
    if (came) k = pump_.InputAfterEscWait();
  }
  session_.CheckGone();
  return k.value_or(Input{});
}

}  // namespace codavert
