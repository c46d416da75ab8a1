// The Unicode side of a code: its glyph's code point with that character's
// name, UTF-8 bytes and HTML reference, the control character of a control
// code, and the code in octal. The command-line query and the line below the
// main screen both show these.
#pragma once

#include <cstdint>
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

// The glyph as UTF-8: the character of CodePoint(code); "" for code 0,
// which shows blank.
std::string GlyphText(std::uint8_t code);
// The glyph of a code in a PC page as UTF-8; "" for code 0 and for a code
// the page has no glyph for.
std::string GlyphText(const PcPage& page, std::uint8_t code);

// The Unicode name of the glyph's code point.
std::string_view GlyphName(std::uint8_t code);

// The HTML character reference of the glyph: the named one where HTML has a
// name ("&hearts;"), else the numeric one ("&#x263A;"); "" for code 0, since
// HTML has no reference to the NUL character.
std::string HtmlReference(std::uint8_t code);

// For the control codes 0..31 and 127, the control character's own name
// (code 1: "START OF HEADING"); "" for every other code.
std::string_view ControlName(std::uint8_t code);

// The Unicode name of a character a code shows on one of the PC pages on
// offer (a C1 control's Unicode 1.0 name); "" for any other.
std::string_view CharacterName(char32_t cp);

// The HTML character reference of such a character, as HtmlReference gives
// it for a code; "" for U+0000 and the C1 controls, which HTML has no
// reference to.
std::string HtmlReferenceOf(char32_t cp);

}  // namespace codavert
