// UTF-8 decoded and encoded in one place: the program's readers of UTF-8
// take their characters from DecodeUtf8, its writers their bytes from
// EncodeUtf8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace codavert {

// The UTF-8 character at the start of some bytes.
struct Utf8Char {
  enum class Kind {
    kCharacter,   // a well-formed character of length bytes
    kIncomplete,  // the bytes end before the character does
    kInvalid,     // the first length bytes start no character
  };
  Kind kind;
  std::size_t length;
  char32_t cp;
};

// Reads the character at the start of bytes (not empty). Where they start
// none, the invalid piece is the longest start of a character they begin
// with, at least one byte (the Unicode Standard's maximal subpart): "E2 98"
// before a byte that cannot continue it, and one byte of a stray
// continuation byte, of C0, C1, F5 to FF, and of the lead byte of an
// overlong form, a surrogate or a code point past U+10FFFF (ED A0 80 is
// three pieces). Bytes that end inside a character are incomplete.
Utf8Char DecodeUtf8(std::string_view bytes);

// The UTF-8 form of a code point, one to four bytes kept in the value (a
// constexpr table of them needs no pointers and nothing built at run time).
struct Utf8Sequence {
  char bytes[4];
  std::uint8_t size;
  constexpr std::string_view view() const { return {bytes, size}; }
};

constexpr Utf8Sequence EncodeUtf8(char32_t cp) {
  const auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  if (cp < 0x80) return {{byte(cp)}, 1};
  if (cp < 0x800) return {{byte(0xC0 | (cp >> 6)), byte(0x80 | (cp & 0x3F))}, 2};
  if (cp < 0x10000) {
    return {{byte(0xE0 | (cp >> 12)), byte(0x80 | ((cp >> 6) & 0x3F)), byte(0x80 | (cp & 0x3F))},
            3};
  }
  return {{byte(0xF0 | (cp >> 18)), byte(0x80 | ((cp >> 12) & 0x3F)),
           byte(0x80 | ((cp >> 6) & 0x3F)), byte(0x80 | (cp & 0x3F))},
          4};
}

// Appends the UTF-8 form of a code point to out.
inline void AppendUtf8(std::string& out, char32_t cp) {
  out += EncodeUtf8(cp).view();
}

}  // namespace codavert
