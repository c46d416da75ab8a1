// The Unicode side of a code, from the glyph table and the generated names.
#include "codes/unicode.h"

#include <algorithm>
#include <cstdio>

#include "codes/name_aliases.h"
#include "codes/unicode_names.h"
#include "console/base/utf8.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

// The generated names of a code point; nullptr when the table has none.
const CharacterNames* NamesOf(char32_t cp) {
  // The binary search relies on kCharacterNames being sorted by code_point. It stops at the first
  // entry not below cp, which may be the end or a higher code point, so both are ruled out before
  // the entry is used.
  const auto it = std::lower_bound(
      kCharacterNames.begin(), kCharacterNames.end(), cp,
      [](const CharacterNames& n, char32_t value) { return n.code_point < value; });
  return it != kCharacterNames.end() && it->code_point == cp ? &*it : nullptr;
}

}  // namespace

std::string CodePointText(char32_t cp) {
  char buf[16];
  // Four digits are a minimum: 0x41 gives U+0041, while 0x1F600 keeps all five.
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

std::string Utf8Bytes(char32_t cp) {
  std::string utf8;
  AppendUtf8(utf8, cp);
  std::string out;
  for (char ch : utf8) {
    char buf[4];
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed. U+00E9
    // gives "C3 A9".
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(ch));
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

std::string OctalText(std::uint8_t code) {
  char buf[8];
  // Three octal digits hold every code: 10 gives 012 and 255 gives 377.
  std::snprintf(buf, sizeof buf, "%03o", static_cast<unsigned>(code));
  return buf;
}

std::string GlyphText(const PcPage& page, std::uint8_t code) {
  std::string out;
  // Code 0 gives an empty text even when the page has a glyph for it.
  if (const auto glyph = page.Glyph(code); glyph && code != 0) AppendUtf8(out, *glyph);
  return out;
}

std::string_view ControlName(std::uint8_t code) {
  // ControlCharacterName also names U+0080 to U+009F, so codes in that range have to be turned
  // away here.
  if (code >= 0x20 && code != 0x7F) return "";
  return ControlCharacterName(code);
}

std::string_view ControlCharacterName(char32_t cp) {
  const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
  if (!control) return "";
  std::string_view figment;
  for (const NameAlias& a : kNameAliases) {
    if (a.code_point != cp) continue;
    if (a.type == AliasType::kControl) return a.alias();
    // A figment is only kept in reserve, since a control alias may still follow; the first one is
    // returned when the whole table held no control alias.
    if (a.type == AliasType::kFigment && figment.empty()) figment = a.alias();
  }
  return figment;
}

std::string ControlPicture(std::uint8_t code) {
  // The Control Pictures block holds ␀..␟ for 0..31, then ␠ and ␡.
  constexpr char32_t kPictures = 0x2400;
  std::string out;
  if (code <= 0x20) AppendUtf8(out, kPictures + code);
  // Delete does not follow on from the run above: its picture is at 0x2400 + 0x21 = U+2421.
  if (code == 0x7F) AppendUtf8(out, kPictures + 0x21);
  return out;
}

std::string CEscape(std::uint8_t code) {
  for (const CEscapeLetter& e : kCEscapeLetters) {
    // Entries without written set are passed over, so their codes come out as themselves or in hex
    // below.
    if (e.written && static_cast<std::uint8_t>(e.code) == code) return std::string{'\\', e.letter};
  }
  if (code >= 0x20 && code < 0x7F) return std::string(1, static_cast<char>(code));
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(code));
  return buf;
}

std::string Utf16BeBytes(char32_t cp) {
  const auto unit = [](std::string& out, unsigned u) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%02X %02X", out.empty() ? "" : " ", (u >> 8) & 0xFF,
                  u & 0xFF);
    out += buf;
  };
  std::string out;
  if (cp >= 0x10000) {
    const auto v = static_cast<unsigned>(cp - 0x10000);
    // A surrogate pair carries v's upper ten bits, then its lower ten. U+1F600 leaves v = 0xF600,
    // which splits into 0x3D and 0x200 and gives "D8 3D DE 00".
    unit(out, 0xD800 + (v >> 10));
    unit(out, 0xDC00 + (v & 0x3FF));
  } else {
    unit(out, static_cast<unsigned>(cp));
  }
  return out;
}

std::string_view CharacterName(char32_t cp) {
  const CharacterNames* names = NamesOf(cp);
  return names != nullptr ? names->name() : "";
}

std::string HtmlReferenceOf(char32_t cp) {
  // HTML reads &#x80; to &#x9F; as the characters of Windows-1252.
  if (cp == 0 || (cp >= 0x80 && cp < 0xA0)) return "";
  // A name is preferred; a code point with no entry, or with an empty html(), gets the numeric
  // form.
  if (const CharacterNames* names = NamesOf(cp); names != nullptr && !names->html().empty()) {
    std::string reference = "&";
    reference += names->html();
    return reference += ';';
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(cp));
  return buf;
}

std::optional<char32_t> CodePointOfHtmlName(std::string_view name) {
  // Needs kHtmlNames sorted by name. The match is exact, so case counts.
  const auto at =
      std::lower_bound(kHtmlNames.begin(), kHtmlNames.end(), name,
                       [](const HtmlName& n, std::string_view v) { return n.name() < v; });
  if (at == kHtmlNames.end() || at->name() != name) return std::nullopt;
  return at->code_point;
}

}  // namespace codavert
