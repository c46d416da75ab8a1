// How a run on the terminal ends early: each is thrown where the end is
// found and caught by the program's main, after the terminal console has
// given the terminal back.
#pragma once

#include <exception>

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

}  // namespace codavert
