// Code page 437 glyph table and UTF-8 conversions.
#include "console/model/cp437.h"

#include <algorithm>
#include <utility>

namespace codavert {

// Holds the glyph table and the conversions built on it. The UTF-8 texts are made from the table
// at compile time and serve the way from codes to text; a sorted reverse table, built on first
// use, serves the way from characters to codes. The position of an entry is its code, so a moved
// entry changes both ways. The general UTF-8 decoder and encoder do not read the table.
constexpr std::array<char32_t, 256> kCp437Glyphs = {
    // 0x00..0x1F: the PC's glyphs for the control codes (0 shows blank).
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
    // 0x20..0x7F: ASCII, with the house glyph for code 127.
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E,
    0x2302,
    // 0x80..0xFF
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  //
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  //
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  //
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  //
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  //
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  //
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

namespace {

// The UTF-8 text of a glyph: at most four bytes, kept in the table itself
// (no pointers for the loader to relocate, nothing built at run time).
struct GlyphText {
  char bytes[4];
  // How many of the bytes count, 1 to 4; a four-byte text leaves no room for a terminating zero,
  // so readers must go by the size.
  std::uint8_t size;
};

// Picks the shortest form by range, then puts six bits into each continuation byte. U+263A takes
// the third branch: 0xE0 | 2, 0x80 | 0x18 and 0x80 | 0x3A give E2 98 BA.
constexpr GlyphText Utf8Of(char32_t cp) {
  GlyphText t{};
  const auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  if (cp < 0x80) {
    t = {{byte(cp)}, 1};
  } else if (cp < 0x800) {
    t = {{byte(0xC0 | (cp >> 6)), byte(0x80 | (cp & 0x3F))}, 2};
  } else if (cp < 0x10000) {
    t = {{byte(0xE0 | (cp >> 12)), byte(0x80 | ((cp >> 6) & 0x3F)), byte(0x80 | (cp & 0x3F))}, 3};
  } else {
    t = {{byte(0xF0 | (cp >> 18)), byte(0x80 | ((cp >> 12) & 0x3F)),
          byte(0x80 | ((cp >> 6) & 0x3F)), byte(0x80 | (cp & 0x3F))},
         4};
  }
  return t;
}

// UTF-8 texts of all 256 glyphs.
constexpr std::array<GlyphText, 256> kGlyphTexts = [] {
  std::array<GlyphText, 256> t{};
  for (int c = 0; c < 256; ++c) {
    // No-break space (255) goes out as a plain space.
    t[c] = Utf8Of(c == 255 ? U' ' : kCp437Glyphs[c]);
  }
  return t;
}();

// (code point, CP437 code) pairs sorted by code point, for the reverse lookup.
const std::array<std::pair<char32_t, std::uint8_t>, 256>& ReverseTable() {
  // A local static is initialised once, on the first call, even if several threads arrive
  // together.
  static const auto table = [] {
    std::array<std::pair<char32_t, std::uint8_t>, 256> t{};
    for (int c = 0; c < 256; ++c) {
      const auto code = static_cast<std::uint8_t>(c);
      // CodePoint gives code 0 as U+0000; taken from the glyph table it would be a second U+0020
      // beside code 32.
      t[c] = {CodePoint(code), code};
    }
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

char32_t CodePoint(std::uint8_t code) {
  return code == 0 ? U'\0' : kCp437Glyphs[code];
}

Utf8Char DecodeUtf8(std::string_view bytes) {
  using Kind = Utf8Char::Kind;
  // Reads the first byte unchecked, so bytes must not be empty.
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Kind::kCharacter, 1, lead};
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  // 0xC0 and 0xC1 could only start overlong forms, so two-byte leads begin at 0xC2. least is the
  // smallest value that needs the chosen length.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, cp = lead & 0x1fu, least = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, cp = lead & 0x0fu, least = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, cp = lead & 0x07u, least = 0x10000;
  } else {
    return {Kind::kInvalid, 1, 0};  // a stray continuation byte or no UTF-8 at all
  }
  for (std::size_t i = 1; i < length; ++i) {
    // The text ends inside a sequence that is well formed so far: F0 9F alone gives kIncomplete
    // with length 2, so a caller can tell it from bad input.
    if (i == bytes.size()) return {Kind::kIncomplete, i, 0};
    const auto c = static_cast<unsigned char>(bytes[i]);
    if ((c & 0xc0u) != 0x80u) return {Kind::kInvalid, i, 0};  // broken off: byte i is kept
    cp = (cp << 6) | (c & 0x3fu);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90 80
  // 80 to 0x110000. Surrogates are not characters in UTF-8 either.
  if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
    return {Kind::kInvalid, length, 0};
  }
  return {Kind::kCharacter, length, cp};
}

// Takes cp as given: the result is valid UTF-8 only for a value up to U+10FFFF that is no
// surrogate.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The view points into the constant table, so it stays valid for the whole run.
std::string_view GlyphUtf8(std::uint8_t code) {
  const GlyphText& t = kGlyphTexts[code];
  return {t.bytes, t.size};
}

std::optional<std::uint8_t> Cp437FromUnicode(char32_t cp) {
  // ASCII maps to itself, control codes included: U+0007 gives code 7, as its glyph U+2022 does
  // through the table.
  if (cp < 0x80) return static_cast<std::uint8_t>(cp);
  const auto& t = ReverseTable();
  // Pairs compare by code point first, and 0 is the least code, so the search stops at the pair
  // for cp if there is one. U+00E9 finds code 0x82; anything above U+266B, the highest entry,
  // reaches the end.
  auto it = std::lower_bound(t.begin(), t.end(), std::pair<char32_t, std::uint8_t>{cp, 0});
  if (it != t.end() && it->first == cp) return it->second;
  return std::nullopt;
}

std::string Cp437(std::string_view utf8) {
  std::string out;
  // Each pass reads at least one byte and writes exactly one, so the result is never longer than
  // the input.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    char32_t cp = b;
    std::size_t len = 1;
    if (b >= 0xF0) {
      len = 4;
      cp = b & 0x07;
    } else if (b >= 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if (b >= 0xC0) {
      len = 2;
      cp = b & 0x1F;
    }
    // The test against the size keeps a sequence cut off at the end from reading past the text.
    // For C3 A9, cp starts as 3 and becomes 0xE9.
    for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += len;
    auto code = Cp437FromUnicode(cp);
    out += static_cast<char>(code ? *code : '?');
  }
  return out;
}

std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  // Every glyph lies below U+10000, so a code needs at most three bytes.
  out.reserve(cp437.size() * 3);
  for (char ch : cp437) out += GlyphUtf8(static_cast<std::uint8_t>(ch));
  return out;
}

}  // namespace codavert
