// The terminal's settings from the environment, read once at start-up into
// plain data that the terminal console's parts are given: the one place the
// terminal reads the environment.
#pragma once

#include <string>
#include <string_view>

namespace codavert {

// How long a lone ESC waits for the rest of a sequence unless ESCDELAY says
// otherwise, and the longest wait ESCDELAY may set (milliseconds).
inline constexpr int kEscWaitMs = 40;
inline constexpr int kMaxEscWaitMs = 10000;

struct TerminalSettings {
  std::string term{};       // TERM
  std::string colorterm{};  // COLORTERM
  bool no_color = false;    // NO_COLOR set and not empty
  // The locale's codeset, as nl_langinfo names it (LC_ALL, LC_CTYPE, LANG).
  std::string codeset{};
  // CODAVERT_SOUND, as the tone output reads it.
  std::string sound{};
  // ESCDELAY when it is a whole number (capped at kMaxEscWaitMs, however
  // long), else kEscWaitMs.
  int esc_wait_ms = kEscWaitMs;
  // Whether to ask for mouse reports (CODAVERT_MOUSE, and STY: inside GNU
  // screen only when asked for).
  bool mouse = true;
};

// Reads the settings from the environment.
TerminalSettings ReadTerminalSettings();

// The lone ESC's wait for an ESCDELAY setting ("": unset).
int EscWaitMs(std::string_view escdelay);

// Whether to ask for mouse reports, from CODAVERT_MOUSE and whether the
// program runs inside GNU screen.
bool MouseWanted(std::string_view setting, bool inside_gnu_screen);

}  // namespace codavert
