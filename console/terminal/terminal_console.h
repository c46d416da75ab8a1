// The console on a real terminal: raw mode, the renderer that shows the
// screen model, the key decoder, the clock, the bell, tones, the printer and
// the command interpreter.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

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

  std::string ReadKey() override;
  void Beep() override;
  void Tone(int hertz, double ticks) override;
  std::string ClockTime() override;
  std::string ClockDate() override;
  void RunCommand(std::string_view line) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace codavert
