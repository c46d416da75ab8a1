// The formal aliases of the characters of the codes, generated from the
// Unicode Character Database's NameAliases.txt (codes/name_aliases.cpp,
// written by tools/make_name_aliases).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace codavert {

// The kinds of alias NameAliases.txt gives.
enum class AliasType : std::uint8_t { kControl, kAbbreviation, kCorrection, kAlternate, kFigment };

// The text of every alias of the table, one after another. The table holds
// places in it rather than pointers, so that the loader has nothing to
// relocate in it at the start of every run.
extern const char kNameAliasText[];

struct NameAlias {
  char32_t code_point;
  std::uint16_t alias_at;
  std::uint8_t alias_size;
  AliasType type;

  std::string_view alias() const { return {kNameAliasText + alias_at, alias_size}; }
};

// Every alias of the glyphs of every PC page on offer and of the control
// characters U+0000..U+001F, U+007F and U+0080..U+009F, in the order of
// NameAliases.txt (so a control character's first kControl alias is its
// name).
extern const std::span<const NameAlias> kNameAliases;

}  // namespace codavert
