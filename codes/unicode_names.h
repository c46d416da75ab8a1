// The Unicode names of the characters the codes show, generated from the
// Unicode Character Database and the HTML named character references
// (codes/unicode_names.cpp, written by tools/make_unicode_names).
#pragma once

#include <span>
#include <string_view>

namespace codavert {

// One character's names.
struct CharacterNames {
  char32_t code_point;
  // Its Unicode name (a C1 control's Unicode 1.0 name, which may be empty;
  // the control names of the records come from codes/name_aliases.h).
  std::string_view name;
  // Its HTML named character reference, without & and ; ("" when HTML has
  // none).
  std::string_view html;
};

// Every character a code shows on one of the PC pages on offer, and the C1
// controls some of them give codes to, in code point order.
extern const std::span<const CharacterNames> kCharacterNames;

}  // namespace codavert
