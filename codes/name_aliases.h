// The formal aliases of the characters of the codes, generated from the
// Unicode Character Database's NameAliases.txt (codes/name_aliases.cpp,
// written by tools/make_name_aliases).
#pragma once

#include <span>
#include <string_view>

namespace codavert {

// The kinds of alias NameAliases.txt gives.
enum class AliasType { kControl, kAbbreviation, kCorrection, kAlternate, kFigment };

struct NameAlias {
  char32_t code_point;
  std::string_view alias;
  AliasType type;
};

// Every alias of the glyphs of every PC page on offer and of the control
// characters U+0000..U+001F, U+007F and U+0080..U+009F, in the order of
// NameAliases.txt (so a control character's first kControl alias is its
// name).
extern const std::span<const NameAlias> kNameAliases;

}  // namespace codavert
