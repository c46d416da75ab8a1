// The terminal's capabilities, read from its terminfo entry and the
// COLORTERM setting: whether the program can run on it at all, how the
// renderer shows colours and which bytes its keys send. The entry is read once, for all of these.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/terminal/terminal_description.h"

namespace codavert {

// The terminal cannot be used (not a terminal, or one that cannot address
// the cursor); what() is the one-line message for standard error.
class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the environment says about colours.
struct ColorSettings {
  std::string_view colorterm{};  // COLORTERM
  bool no_color = false;         // NO_COLOR is set and not empty
};

// Whether the terminfo entry says the terminal takes direct (RGB) colours:
// the RGB or Tc capability, or an entry named for it (xterm-direct).
enum class DirectColor { kNo, kYes };

// The colour mode for a terminal with the given number of colours (below
// eight: none): no colours under NO_COLOR; the VGA palette where COLORTERM
// or terminfo says the terminal takes direct colour.
ColorMode ChooseColorMode(int colors, DirectColor direct, ColorSettings settings);

// The key capabilities of a terminfo entry (standard and extended ones:
// "kf1", "kbs", "kUP5", ...) and the bytes each key sends.
using KeyStrings = std::map<std::string, std::string, std::less<>>;

// What the program uses of a terminal's entry.
struct TerminalEntry {
  RenderCaps caps;
  KeyStrings keys;
};

// The entry of the terminal type term (the TERM setting), read once; throws
// TerminalUnavailable when it is unset, dumb, unknown to terminfo, cannot
// address the cursor, or does so, sets colours or erases with strings other
// than the ANSI ones the renderer writes. Optional moves (column address,
// scroll region, erasing a run of characters) whose strings are not ANSI
// are left unused. The output is taken to be UTF-8. The terminfo entry
// current before (if any) stays current.
TerminalEntry LoadTerminalEntry(std::string_view term, ColorSettings settings = {});

}  // namespace codavert
