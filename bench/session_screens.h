// The scripted session the output figures are taken on: the screens the
// program shows, one after each key, on the scripted console.
#pragma once

#include <string>
#include <vector>

#include "console/model/screen.h"

namespace codavert::bench {

// One screen of the session and what brought it up.
struct SessionStep {
  std::string name;
  Screen screen;
};

// Start-up, the first main screen, Next ten times, D 6 5 Enter, X and Esc,
// I and Esc, a key that redraws the main screen unchanged, and the clock
// moving on by a minute.
std::vector<SessionStep> ScriptedSession();

}  // namespace codavert::bench
