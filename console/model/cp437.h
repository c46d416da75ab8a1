// The IBM PC character set: the Unicode glyph of every code 0..255 and the
// conversions between CP437 byte strings and UTF-8 text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/base/utf8.h"

namespace codavert {

// Unicode code point shown for each CP437 code (codes 0 and 255 show blank).
extern const std::array<char32_t, 256> kCp437Glyphs;

// The Unicode character of a code: its glyph's code point, and U+0000 for
// code 0, which shows blank and is the NUL character.
char32_t CodePoint(std::uint8_t code);

// The UTF-8 text of one CP437 code as the terminal shows it.
std::string_view GlyphUtf8(std::uint8_t code);

// CP437 code of a Unicode code point, when the character set has it.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t cp);

// Converts UTF-8 text (as written in this program's sources) to CP437 bytes.
// Characters outside code page 437, and each malformed sequence, become '?'.
std::string Cp437(std::string_view utf8);

// Converts CP437 bytes to UTF-8 with the glyph table.
std::string Utf8FromCp437(std::string_view cp437);

}  // namespace codavert
