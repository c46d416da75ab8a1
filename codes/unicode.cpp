// The Unicode side of a code, from the glyph table and the generated names.
#include "codes/unicode.h"

#include <cstdio>

#include "codes/unicode_names.h"
#include "console/model/cp437.h"

namespace codavert {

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

std::string_view GlyphName(std::uint8_t code) {
  return kUnicodeNames[code].name;
}

std::string HtmlReference(std::uint8_t code) {
  if (code == 0) return "";
  if (std::string_view name = kUnicodeNames[code].html; !name.empty()) {
    std::string reference = "&";
    reference += name;
    return reference += ';';
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(CodePoint(code)));
  return buf;
}

std::string_view ControlName(std::uint8_t code) {
  return kUnicodeNames[code].control_name;
}

}  // namespace codavert
