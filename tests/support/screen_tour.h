// The tour of the screens: the keys that bring the program, on the scripted
// console, to each of its screens. The pictures in docs/ are drawn from it,
// and the tests hold the pictures and the terminal to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/model/screen.h"

namespace codavert::testing {

// What the console does beyond answering keys on the way to a screen.
enum class TourSetup {
  kKeysOnly,     // nothing: a terminal given the same keys shows the same
  kPaperOut,     // the printer runs out of paper at its first byte
  kRunCommands,  // the command shell's commands run for real, in "/"
};

struct TourStop {
  // The picture's file name without ".svg".
  std::string_view name;
  // What the screen shows, as the picture's title.
  std::string_view title;
  // The keys from the start; the program waits for the next one there.
  std::vector<std::string> keys;
  TourSetup setup = TourSetup::kKeysOnly;
};

// The stops, in the order a new user meets the screens.
const std::vector<TourStop>& ScreenTour();

// The screen at a stop, with the shipped data and the scripted console's
// fixed clock (12:00 on 01-01-2026). The run takes place in "/", so that the
// command shell's prompt is the same on every machine; the current directory
// is restored afterwards.
Screen TourScreen(const TourStop& stop);

}  // namespace codavert::testing
