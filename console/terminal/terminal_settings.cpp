// The terminal's settings, read from the environment.
#include "console/terminal/terminal_settings.h"

#include <algorithm>
#include <string>

#include "console/base/environment.h"
#include "console/terminal/locale_codeset.h"

namespace codavert {

int EscWaitMs(std::string_view escdelay) {
  // A whole number of milliseconds, as ncurses reads it; one too long to
  // read is past the cap as surely as 10001 is.
  if (escdelay.empty() || escdelay.find_first_not_of("0123456789") != std::string_view::npos) {
    return kEscWaitMs;
  }
  escdelay.remove_prefix(std::min(escdelay.find_first_not_of('0'), escdelay.size()));
  if (escdelay.size() > std::to_string(kMaxEscWaitMs).size()) return kMaxEscWaitMs;
  return escdelay.empty() ? 0 : std::min(std::stoi(std::string(escdelay)), kMaxEscWaitMs);
}

// GNU screen 4 passes no SGR mouse reports, and while mouse reporting is on
// it holds a lone Esc until the next key arrives, so there the mouse is only
// on when asked for.
bool MouseWanted(std::string_view setting, bool inside_gnu_screen) {
  if (setting == "off") return false;
  return !inside_gnu_screen || setting == "on";
}

TerminalSettings ReadTerminalSettings() {
  return TerminalSettings{
      .term = std::string(EnvSetting("TERM")),
      .colorterm = std::string(EnvSetting("COLORTERM")),
      .no_color = !EnvSetting("NO_COLOR").empty(),
      .codeset = LocaleCodeset(),
      .sound = std::string(EnvSetting("CODAVERT_SOUND")),
      .esc_wait_ms = EscWaitMs(EnvSetting("ESCDELAY")),
      .mouse = MouseWanted(EnvSetting("CODAVERT_MOUSE"), !EnvSetting("STY").empty()),
  };
}

}  // namespace codavert
