// The locale's character set: the upper half of a single-byte set through
// iconv, and CP437 text written in the set.
#include "console/terminal/locale_charset.h"

#include <iconv.h>

#include "console/model/cp437.h"
#include "console/model/screen.h"
#include "console/terminal/terminfo.h"

namespace codavert {

std::vector<std::uint8_t> HighByteCodes(std::string_view codeset) {
  std::vector<std::uint8_t> codes(128, 0);
  bool any = false;
  iconv_t cd = iconv_open("UTF-32LE", std::string(codeset).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  for (int b = 0x80; b <= 0xff; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8];
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(out);
    std::size_t inleft = 1, outleft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1) ||
        sizeof out - outleft != 4) {
      continue;
    }
    const char32_t cp =
        out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    any = true;
    if (const auto code = Cp437FromUnicode(cp)) codes[b - 0x80] = *code;
  }
  iconv_close(cd);
  if (!any) codes.clear();
  return codes;
}

CodesetText InCodeset(std::string_view cp437, std::string_view codeset) {
  const std::vector<std::uint8_t> high =
      IsUtf8Codeset(codeset) ? std::vector<std::uint8_t>{} : HighByteCodes(codeset);
  if (high.empty()) return {ShownUtf8(cp437), std::nullopt};
  CodesetText out;
  for (char ch : cp437) {
    const auto code = static_cast<std::uint8_t>(ch);
    const char32_t shown = ShownCharacter(code);
    if (shown < 0x80) {
      out.text += static_cast<char>(shown);
      continue;
    }
    // The set's byte for the code's character, read back through the
    // table the typed bytes are read by.
    std::optional<char> byte;
    for (std::size_t i = 0; i < high.size() && !byte; ++i) {
      if (high[i] == code) byte = static_cast<char>(0x80 + i);
    }
    if (!byte) return {"", code};
    out.text += *byte;
  }
  return out;
}

}  // namespace codavert
