// The key strings of a terminal type, for the tests, fuzzers and benchmarks
// that decode its keys without running the program on it.
#pragma once

#include <string_view>

#include "console/terminal/terminfo.h"

namespace codavert::testing {

// The key strings of the type's terminfo entry; none for a type the
// program refuses or terminfo does not know (the decoder's built-in
// sequences alone).
inline KeyStrings KeyStringsOf(std::string_view term) {
  try {
    return LoadTerminalEntry(term).keys;
  } catch (const TerminalUnavailable&) {
    return {};
  }
}

}  // namespace codavert::testing
