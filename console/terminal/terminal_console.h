// The console on a real terminal: raw mode, the renderer that shows the
// screen model, and the terminal's parts: the keyboard (the key decoder),
// the local clock, the bell and tones, and the command runner that hands
// the terminal over. Files and the printer are the facade's defaults and
// whatever the program installs.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "console/base/end_watch.h"
#include "console/console.h"
#include "console/terminal/terminfo.h"

namespace codavert {

// The user asked to leave while the program could not run (the terminal too
// small, Q pressed); the program ends at once.
struct QuitRequested : std::exception {
  const char* what() const noexcept override { return "quit"; }
};

// The terminal's end: hang-up, end of input; the program ends at once.
struct TerminalGone : std::exception {
  const char* what() const noexcept override { return "terminal gone"; }
};

// A signal (SIGTERM, SIGINT from outside) asked the program to end; the
// program ends at once and, once the terminal is restored, dies of it.
struct Terminated : std::exception {
  explicit Terminated(int sig) : signal(sig) {}
  const char* what() const noexcept override { return "terminated"; }
  int signal;
};

class TerminalConsole : public Console {
 public:
  // Takes the terminal on standard input and output; throws
  // TerminalUnavailable.
  TerminalConsole();
  // Shows the last screen, then gives the terminal back as it was.
  ~TerminalConsole() override;

  // What a wait below the console (a printer that takes nothing) watches so
  // that it never outlasts a hang-up, SIGTERM or SIGINT: the program then
  // ends at once. Lives as long as the console.
  EndWatch& end_watch();

 private:
  struct Impl;
  // The parts, each working on the terminal through the members below.
  class TerminalKeyboard;
  class TerminalSound;
  class TerminalCommandRunner;

  Input ReadTerminalInput(KeyWait wait);
  void RingBell();
  void PlayTone(int hertz, double ticks);
  void RunCommandOnTerminal(std::string_view line);

  std::unique_ptr<Impl> impl_;
};

}  // namespace codavert
