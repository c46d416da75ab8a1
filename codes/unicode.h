// The Unicode side of a code: its glyph's code point with that character's
// name, UTF-8 bytes and HTML reference, the control character of a control
// code, and the code in octal. The command-line query and the line below the
// main screen both show these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/model/code_pages.h"

namespace codavert {

// "U+263A".
std::string CodePointText(char32_t cp);

// The UTF-8 bytes of a code point in hex: "E2 98 BA".
std::string Utf8Bytes(char32_t cp);

// The code as three octal digits: "101".
std::string OctalText(std::uint8_t code);

// The glyph of a code in a PC page as UTF-8; "" for code 0, which shows
// blank, and for a code the page has no glyph for.
std::string GlyphText(const PcPage& page, std::uint8_t code);

// For the control codes 0..31 and 127, the control character's own name,
// its formal alias of type control in NameAliases.txt (code 1: "START OF
// HEADING", code 7: "ALERT"), which Unicode's name lookups accept; "" for
// every other code.
std::string_view ControlName(std::uint8_t code);

// The Unicode control picture of codes 0..32 and 127 (code 0: "␀", code 32:
// "␠", code 127: "␡"); "" for every other code.
std::string ControlPicture(std::uint8_t code);

// The one-letter C escapes and the codes they stand for (\0 is the octal
// escape of code 0, read and written like one). \e is GCC's, not the
// standard's: it is read, and code 27 is written \x1B. \' and \? are read;
// a C string holds ' and ? as themselves, but " only as \".
struct CEscapeLetter {
  char letter;
  char code;
  bool written;
};
inline constexpr CEscapeLetter kCEscapeLetters[] = {
    {'0', '\0', true},    {'a', '\a', true},  {'b', '\b', true}, {'t', '\t', true},
    {'n', '\n', true},    {'v', '\v', true},  {'f', '\f', true}, {'r', '\r', true},
    {'e', '\x1b', false}, {'\\', '\\', true}, {'"', '"', true},  {'\'', '\'', false},
    {'?', '?', false},
};

// The code as a C string would hold it as a byte: its one-letter escape
// ("\n", "\\", "\""), the character itself for printable ASCII, else "\x" and two
// hex digits ("\x1B", "\xC8").
std::string CEscape(std::uint8_t code);

// The UTF-16 (big-endian) bytes of a code point in hex: "26 3A".
std::string Utf16BeBytes(char32_t cp);

// The name of a control character, C0, DEL or C1 (U+0085: "NEXT LINE"), by
// its first control alias in NameAliases.txt. U+0080, U+0081 and U+0099,
// which no standard named, have none: theirs is their figment alias
// ("PADDING CHARACTER"), which Unicode's name lookups accept as well. ""
// for any other character.
std::string_view ControlCharacterName(char32_t cp);

// The Unicode name of a character a code shows on one of the PC pages on
// offer (a C1 control's Unicode 1.0 name); "" for any other.
std::string_view CharacterName(char32_t cp);

// The HTML character reference of such a character, as HtmlReference gives
// it for a code; "" for U+0000 and the C1 controls, which HTML has no
// reference to.
std::string HtmlReferenceOf(char32_t cp);

// The character an HTML name (without & and ;, in its case) gives: any of
// HTML5's names of one character, of the pages' characters or any other
// ("ohm", "bullet", "NonBreakingSpace", "AMP", "euro"); none for any other
// name.
std::optional<char32_t> CodePointOfHtmlName(std::string_view name);

}  // namespace codavert
