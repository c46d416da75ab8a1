// The Unicode names of the 256 codes, generated from the Unicode Character
// Database and the HTML named character references (codes/unicode_names.cpp,
// written by tools/make_unicode_names).
#pragma once

#include <array>
#include <string_view>

namespace codavert {

struct UnicodeNames {
  // The name of the glyph's code point (CodePoint in console/model/cp437.h).
  std::string_view name;
  // The HTML named character reference of that code point, without & and ;
  // ("" when HTML has none).
  std::string_view html;
  // For the control codes 0..31 and 127, the control character's own name
  // (code 1: START OF HEADING, beside the glyph's WHITE SMILING FACE); "" for
  // every other code.
  std::string_view control_name;
};

extern const std::array<UnicodeNames, 256> kUnicodeNames;

}  // namespace codavert
