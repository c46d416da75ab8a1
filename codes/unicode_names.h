// The Unicode names of the characters the codes show, generated from the
// Unicode Character Database and the HTML named character references
// (codes/unicode_names.cpp, written by tools/make_unicode_names).
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace codavert {

// One character's names.
struct CharacterNames {
  char32_t code_point;
  // Its Unicode name (a control character's Unicode 1.0 name, which may be
  // empty).
  std::string_view name;
  // Its HTML named character reference, without & and ; ("" when HTML has
  // none).
  std::string_view html;
};

// Every character a code shows on one of the PC pages on offer, and the C1
// controls some of them give codes to, in code point order.
extern const std::span<const CharacterNames> kCharacterNames;

// For the control codes 0..31 and 127, the control character's own name
// (code 1: START OF HEADING, beside its glyph's WHITE SMILING FACE); "" for
// every other code.
extern const std::array<std::string_view, 256> kControlCharacterNames;

}  // namespace codavert
