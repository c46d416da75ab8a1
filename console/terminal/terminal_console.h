// The console on a real terminal: the terminal session (raw mode, signals,
// the renderer's frames) and the terminal's parts: the keyboard on the input
// pump, the local clock, the bell and tones, and the command runner that
// hands the terminal over. Files and the printer are the facade's defaults
// and whatever the program installs.
#pragma once

#include <memory>

#include "console/base/end_watch.h"
#include "console/console.h"
#include "console/terminal/terminal_ends.h"
#include "console/terminal/terminal_session.h"
#include "console/terminal/terminal_settings.h"
#include "console/terminal/terminfo.h"

namespace codavert {

class InputPump;

class TerminalConsole : public Console {
 public:
  // Takes the terminal on standard input and output, with the settings
  // read from the environment; throws TerminalUnavailable.
  TerminalConsole();
  // Takes the terminal on fds with the settings given; throws
  // TerminalUnavailable.
  TerminalConsole(TerminalFds fds, const TerminalSettings& settings);
  // Shows the last screen, then gives the terminal back as it was.
  ~TerminalConsole() override;

  // What a wait below the console (a printer that takes nothing) watches so
  // that it never outlasts a hang-up, SIGTERM or SIGINT: the program then
  // ends at once. Lives as long as the console.
  EndWatch& end_watch() { return *session_; }

 private:
  // The parts installed in the facade work on these two, which live as long
  // as the console (the facade's parts do nothing as they end).
  std::unique_ptr<TerminalSession> session_;
  std::unique_ptr<InputPump> pump_;
};

}  // namespace codavert
