// The Unicode names of the characters the codes show, generated from the
// Unicode Character Database and the HTML named character references
// (codes/unicode_names.cpp, written by tools/make_unicode_names).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace codavert {

// The text of every name of the table, one after another. The table holds
// places in it rather than pointers, so that the loader has nothing to
// relocate in it at the start of every run.
extern const char kCharacterNameText[];

// One character's names.
struct CharacterNames {
  char32_t code_point;
  std::uint16_t name_at;
  std::uint8_t name_size;
  std::uint16_t html_at;
  std::uint8_t html_size;

  // Its Unicode name (a C1 control's Unicode 1.0 name, which may be empty;
  // the control names of the records come from codes/name_aliases.h).
  std::string_view name() const { return {kCharacterNameText + name_at, name_size}; }
  // Its HTML named character reference, without & and ; ("" when HTML has
  // none).
  std::string_view html() const { return {kCharacterNameText + html_at, html_size}; }
};

// Every character a code shows on one of the PC pages on offer, and the C1
// controls some of them give codes to, in code point order.
extern const std::span<const CharacterNames> kCharacterNames;

// The text of the HTML names of kHtmlNames, one after another.
extern const char kHtmlNameText[];

// One HTML named character reference of one character.
struct HtmlName {
  char32_t code_point;
  std::uint16_t name_at;
  std::uint8_t name_size;

  // The name, without & and ;, in its case ("AMP" and "amp" are two).
  std::string_view name() const { return {kHtmlNameText + name_at, name_size}; }
};

// Every name HTML gives one character (Python's html.entities.html5), of
// the pages' characters and every other, in the byte order of the names.
extern const std::span<const HtmlName> kHtmlNames;

}  // namespace codavert
