// What a character is to a reader of text: a letter of a script (its case,
// whether it is plain ASCII), a space, a line end, a digit, punctuation, a
// symbol or a control; and the alphabets of the languages the code pages
// were made for, to tell letters that belong together from a jumble.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace codavert {

enum class CharClass : std::uint8_t {
  kLetter,
  kSpace,    // space, tab
  kLineEnd,  // line feed, carriage return, form feed, next line
  kDigit,
  kPunctuation,  // the marks of prose: . , ; : ! ? ' " ( ) - and their kin
  kRareAscii,    // ASCII signs prose seldom has: # $ * + < = > @ [ \ ] ^ _ ` { | } ~
  kSymbol,       // any other sign: box drawing, blocks, maths, currency, ª º ƒ
  kControl,      // any other control character
  kUndefined,    // the page has no character for the byte
};

enum class Script : std::uint8_t { kNone, kLatin, kGreek, kCyrillic, kHebrew };

struct CharKind {
  CharClass cls = CharClass::kUndefined;
  Script script = Script::kNone;
  bool upper = false;
  // A letter outside ASCII: the letters the alphabets tell apart.
  bool accented = false;
};

// The kind of a code point; kNoCharacter (code_pages.h) is undefined.
CharKind KindOf(char32_t cp);

// Whether the code point ends a line: the class kLineEnd.
constexpr bool IsLineEnd(char32_t cp) {
  return cp == '\n' || cp == '\r' || cp == '\f' || cp == 0x85;
}

// An alphabet: the letters beyond ASCII that one language writes.
struct Alphabet {
  std::string_view language;
  std::vector<char32_t> letters;  // sorted
  bool Has(char32_t cp) const;
};

// The alphabets of the languages of the code pages on offer.
std::span<const Alphabet> Alphabets();

}  // namespace codavert
