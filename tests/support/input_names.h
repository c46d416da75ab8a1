// The names the input tests give the events that are not keys: "<press
// left 5,12>", "<cursor 3,4>", "<flags 1>", "<attributes>".
#pragma once

#include <cstdio>
#include <string>

#include "console/base/input.h"
#include "console/terminal/input_grammar.h"
#include "console/terminal/key_decoder.h"

namespace codavert::testing {

inline std::string NameOf(const MouseEvent& m) {
  // The enumerators' numeric values index both arrays, so the names must stay in the order
  // MouseAction and MouseButton declare them, one for each value.
  constexpr const char* kActions[] = {"press", "release", "wheel-up", "wheel-down"};
  constexpr const char* kButtons[] = {"left", "middle", "right", "none"};
  return std::string("<") + kActions[static_cast<int>(m.action)] + " " +
         kButtons[static_cast<int>(m.button)] + " " + std::to_string(m.row) + "," +
         std::to_string(m.col) + ">";
}

inline std::string NameOf(const UncodedCharacter& c) {
  char hex[16];
  // At least four digits, padded with zeros, and more when needed: 0xE9 gives "<no code U+00E9>",
  // 0x1F600 gives "<no code U+1F600>".
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c.cp));
  return std::string("<no code U+") + hex + ">";
}

inline std::string NameOf(const CursorReport& c) {
  return "<cursor " + std::to_string(c.row) + "," + std::to_string(c.col) + ">";
}

inline std::string NameOf(const TerminalReply& r) {
  if (r.kind == TerminalReply::Kind::kKeyboardFlags) {
    return "<flags " + std::to_string(r.value) + ">";
  }
  // Any kind but kKeyboardFlags ends here and its value is dropped, so two such replies get the
  // same name.
  return "<attributes>";
}

}  // namespace codavert::testing
