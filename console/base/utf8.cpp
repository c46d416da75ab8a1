// The UTF-8 decoder.
#include "console/base/utf8.h"

namespace codavert {

Utf8Char DecodeUtf8(std::string_view bytes) {
  using Kind = Utf8Char::Kind;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Kind::kCharacter, 1, lead};
  // The length a lead byte starts, and the range of the byte after it:
  // narrower after E0 and F0 (no overlong form), ED (no surrogate) and F4
  // (nothing past U+10FFFF), so that a sequence no character has is known
  // at its first impossible byte, as the Unicode Standard's "maximal
  // subpart" rule (and Python, and every browser) reads it.
  std::size_t length = 0;
  char32_t cp = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, cp = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, cp = lead & 0x0fu;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, cp = lead & 0x07u;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return {Kind::kInvalid, 1, 0};  // a stray continuation byte or no UTF-8 at all
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return {Kind::kIncomplete, i, 0};
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < low || c > high) return {Kind::kInvalid, i, 0};  // broken off: byte i is kept
    low = 0x80, high = 0xbf;
    cp = (cp << 6) | (c & 0x3fu);
  }
  return {Kind::kCharacter, length, cp};
}

}  // namespace codavert
