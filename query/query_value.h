// Reading a value given on the command line: which of the 256 codes it
// names, in which notation, and the ranges of two values. Values in a view
// are searched the way the main screen's entry fields search them, through
// the same tables, so that a query and the screen find the same code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/code_table.h"

namespace codavert {

// The notations a value is written in. Each counts on a scale of its own
// (NotationScale), which a range runs along.
enum class Notation {
  kDecimal,          // 65
  kHex,              // 0x41, 41h
  kBinary,           // 0b1000001
  kOctal,            // 0o101
  kEbcdic,           // e:C1
  kMnemonic,         // ESC, m:SP
  kControlKey,       // ^[
  kCharacter,        // A, c:5
  kCodePoint,        // U+263A
  kByteEscape,       // \n, \x1b, \033: a byte, each byte a code
  kCodePointEscape,  // \u263A, \U0001F600
  kHtml,             // &amp;, &#65;, &#x41;
  kName,             // LATIN CAPITAL LETTER A, ALERT, NL: a Unicode name or alias
  kKeyView,          // Alt130, Space: the control-key view as printed
};

// What the value of a notation counts.
enum class Scale {
  kView,       // the typed number, searched in the view's column
  kCode,       // the code itself
  kCodePoint,  // a Unicode code point, the code whose glyph (or control) it is
};
Scale NotationScale(Notation n);

// A value read: its notation, its place on the notation's scale, and the
// code it names (none when it is well formed but names no code: 065, U+00C8).
struct Reading {
  Notation notation;
  std::uint32_t value;
  std::optional<int> code;
};

// Reads a value, trying the forms in this order; a form whose prefix or
// shape fits is the value's reading even when it names no code:
//
//   U+263A       the code whose glyph the code point is
//   41h, 0FFh    hex with the assembler's suffix (a digit first; before
//                the prefixes, so that 0B0h is hex)
//   0x41         hex; 0b1000001 binary; 0o101 octal, one to three digits
//   e:C1         EBCDIC
//   m:SP         a mnemonic; c:5 a character
//   ^[           a control key
//   65, 065      decimal, as the decimal field takes it (065 finds nothing)
//   ESC, nul     a mnemonic, any case
//   é            one character (UTF-8)
//   \n, \x1b     a C escape (\u263A and \U0001F600 by code point)
//   &amp;, &#65; an HTML character reference
//   escape, NL   a Unicode name or alias, any case
//   Alt130       the control-key view as printed, any case
//
// Prefixes and hex digits may be in either case. None when no form fits.
std::optional<Reading> ReadValue(const CodeTable& table, std::string_view value);

// The code at a place on a notation's scale; none when nothing is there.
std::optional<int> CodeAt(const CodeTable& table, Notation notation, std::uint32_t value);

// The code (0..255) a value names; none when it names no code.
std::optional<int> FindQueryCode(const CodeTable& table, std::string_view value);

// A range A..B: two values of one notation, the codes from A's place on its
// scale to B's (downwards when B comes first), each place that holds a code.
struct Range {
  Reading from;
  Reading to;
};
// Reads a range: the first cut at ".." with values of one notation on either
// side, else the first with values of two (which a range cannot run along:
// the caller says so); none when no cut has a value on either side. Either
// end may lie past its scale (0..999); PastItsScale says so.
std::optional<Range> ReadRange(const CodeTable& table, std::string_view value);

// How far the reading's scale runs ("decimal runs 0-255") when its place is
// past the scale's end; "" when the place lies on the scale.
std::string_view PastItsScale(const Reading& r);

// The bytes that hex digits write, pairs of digits with separators between
// the pairs (white space, colons, commas, hyphens): "4869c8", "48 69 C8",
// "48:69:c8", xxd -p's lines; none when the text is not such digits.
std::optional<std::string> HexBytes(std::string_view text);

// The code of a UTF-8 character in a PC page, as the keyboard gives it; none
// when the text is not exactly one well-formed character or the page lacks
// it. The characters, code points and EBCDIC values the other readings take
// are those of the table's pages.
std::optional<int> CharacterCode(std::string_view character,
                                 const PcPage& page = PcPage::Default());

// The characters of a UTF-8 text, each as its bytes; a byte that starts no
// well-formed character stands alone.
std::vector<std::string> SplitCharacters(std::string_view text);

// The length of the first piece SplitCharacters would cut from text; 0 when
// text may end inside a character that more bytes would complete.
std::size_t CharacterLength(std::string_view text, bool more_follows);

// What a value that matches nothing is told: the forms, in one line.
std::string_view ValueForms();

}  // namespace codavert
