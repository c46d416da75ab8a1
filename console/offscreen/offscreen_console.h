// A console without a terminal: its keys come from a list, its clock stands
// at a fixed time, it makes no sound and has no printer, and a command's
// output is written onto the screen model. A run on it ends where the
// program waits for a key after the last one; what it leaves is the screen
// model, to be shown elsewhere (a picture, a text).
#pragma once

#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace codavert {

// Thrown by a key read once the console's keys have run out: the way a run
// off the screen stops wherever the program waits.
struct KeysRunOut : std::exception {
  const char* what() const noexcept override { return "no more keys"; }
};

class OffscreenConsole : public Console {
 public:
  // The time and date the clock shows.
  static constexpr std::string_view kTime = "12:00:00";
  static constexpr std::string_view kDate = "01-01-2026";

  explicit OffscreenConsole(std::vector<std::string> keys);

 private:
  class ListedKeys;
  class FixedClock;
  class Silence;
  class CommandsOnScreen;
};

// Runs the command line (UTF-8, the characters it shows) with its output
// captured, then writes the output onto the console's screen from the
// cursor (scrolling rows 1..24 as a console does), as the terminal would
// have shown it.
void RunCommandOnScreen(Console& con, std::string_view line, const std::string& interactive_shell);

}  // namespace codavert
