// A terminal emulator (libvterm) fed with one way's bytes, to check that the
// bytes really bring up the screens they are counted for.
#pragma once

#include <string_view>

#include "console/model/screen.h"

struct VTerm;
struct VTermScreen;

namespace codavert::bench {

class EmulatedScreen {
 public:
  EmulatedScreen();
  ~EmulatedScreen();
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  // Feeds bytes written to the terminal.
  void Feed(std::string_view bytes);
  // Number of cells that do not show the screen's glyph in its colours
  // (blank cells: only the background counts).
  int DifferingCells(const Screen& expected) const;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

}  // namespace codavert::bench
