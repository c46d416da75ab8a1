// Terminal types made up for the tests, compiled with tic into a private
// terminfo directory: an ANSI terminal, and variants of it whose strings for
// moving, erasing or colours differ, or that say they take direct colour.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/scoped_env.h"

namespace codavert::testing {

// The made-up types:
//   t-ansi     8 colours, every string the ANSI one the renderer writes
//   t-vt52cup  t-ansi with a VT52 cursor address
//   t-vt52el   t-ansi with a VT52 erase to the end of the line
//   t-oddcolor t-ansi with colours set by other strings
//   t-oddmoves t-ansi with column address, scroll region and erase of a run
//              of characters by other strings (the renderer does without)
//   t-bright8  16 colours, the bright ones not by the aixterm codes
//   t-16       16 colours by the aixterm codes
//   t-rgb      256 colours and the RGB flag
//   t-tc       256 colours and tmux's Tc flag
//   t-direct   direct colours named so (the xterm-direct form), no flag
inline constexpr const char* kTestTerminalTypes[] = {
    "t-ansi",    "t-vt52cup", "t-vt52el", "t-oddcolor", "t-oddmoves",
    "t-bright8", "t-16",      "t-rgb",    "t-tc",       "t-direct"};

// A terminfo directory holding the made-up types, removed with the object.
// While it lives, this process finds them through TERMINFO (the previous
// value comes back afterwards); a child finds them with TERMINFO=dir().
class TestTerminfo {
 public:
  // Throws std::runtime_error when tic fails.
  TestTerminfo();
  ~TestTerminfo();
  TestTerminfo(const TestTerminfo&) = delete;
  TestTerminfo& operator=(const TestTerminfo&) = delete;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  // TERMINFO names the directory while the object lives.
  std::optional<ScopedEnv> terminfo_;
};

}  // namespace codavert::testing
