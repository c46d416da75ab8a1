// The Unicode side of a code, from the glyph table and the generated names.
#include "codes/unicode.h"

#include <algorithm>
#include <cstdio>

#include "codes/unicode_names.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

// The generated names of a code point; nullptr when the table has none.
const CharacterNames* NamesOf(char32_t cp) {
  const auto it = std::lower_bound(
      kCharacterNames.begin(), kCharacterNames.end(), cp,
      [](const CharacterNames& n, char32_t value) { return n.code_point < value; });
  return it != kCharacterNames.end() && it->code_point == cp ? &*it : nullptr;
}

}  // namespace

std::string CodePointText(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

std::string Utf8Bytes(char32_t cp) {
  std::string utf8;
  AppendUtf8(utf8, cp);
  std::string out;
  for (char ch : utf8) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(ch));
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

std::string OctalText(std::uint8_t code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03o", static_cast<unsigned>(code));
  return buf;
}

std::string GlyphText(std::uint8_t code) {
  std::string out;
  if (code != 0) AppendUtf8(out, CodePoint(code));
  return out;
}

std::string GlyphText(const PcPage& page, std::uint8_t code) {
  std::string out;
  if (const auto glyph = page.Glyph(code); glyph && code != 0) AppendUtf8(out, *glyph);
  return out;
}

std::string_view GlyphName(std::uint8_t code) {
  return CharacterName(CodePoint(code));
}

std::string HtmlReference(std::uint8_t code) {
  return HtmlReferenceOf(CodePoint(code));
}

std::string_view ControlName(std::uint8_t code) {
  return kControlCharacterNames[code];
}

std::string_view CharacterName(char32_t cp) {
  const CharacterNames* names = NamesOf(cp);
  return names != nullptr ? names->name : "";
}

std::string HtmlReferenceOf(char32_t cp) {
  // HTML reads &#x80; to &#x9F; as the characters of Windows-1252.
  if (cp == 0 || (cp >= 0x80 && cp < 0xA0)) return "";
  if (const CharacterNames* names = NamesOf(cp); names != nullptr && !names->html.empty()) {
    return "&" + std::string(names->html) + ";";
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace codavert
