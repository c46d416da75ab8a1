// The locale's codeset, and the reading of a terminal's bytes in it.
#include "console/terminal/locale_codeset.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/base/environment.h"
#include "console/base/iconv_conversion.h"
#include "console/base/locale_text.h"
#include "console/base/utf8.h"
#include "console/model/cp437.h"
#include "console/model/screen.h"

namespace codavert {

// Adopts the environment's LC_CTYPE just long enough to ask nl_langinfo, then puts the former
// locale back. setlocale acts on the whole process, so no other thread should depend on the locale
// meanwhile.
std::string LocaleCodeset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied, because the next setlocale call may overwrite the string that current points to.
  const std::string previous = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    // Also copied before the locale is restored, which may change what nl_langinfo's pointer
    // shows.
    std::string codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return codeset;
  }
  // Not installed: the codeset is the part of the name after the dot.
  const std::string_view name = LocaleSetting();
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return "ANSI_X3.4-1968";
  std::string_view codeset = name.substr(dot + 1);
  // A modifier after the codeset is cut off: de_DE.ISO-8859-15@euro gives ISO-8859-15. Without an
  // @, find returns npos and substr keeps the rest whole.
  return std::string(codeset.substr(0, codeset.find('@')));
}

bool LocaleIsUtf8() {
  return IsUtf8Codeset(LocaleCodeset());
}

// utf8_ starts out true, so both early returns leave the set read as UTF-8 with an empty table.
InputCodeset::InputCodeset(std::string_view codeset) {
  if (IsUtf8Codeset(codeset)) return;
  std::optional<Iconv> to_unicode;
  try {
    to_unicode.emplace("UTF-32LE", std::string(codeset));
  } catch (const std::runtime_error&) {
    return;  // a codeset iconv does not know is read as UTF-8
  }
  bool any = false;
  for (int b = 0x80; b <= 0xff; ++b) {
    const std::optional<std::string> out = ConvertByte(*to_unicode, static_cast<std::uint8_t>(b));
    // Four bytes are exactly one UTF-32 character; a byte that converts to anything else keeps its
    // 0 in the table.
    if (!out || out->size() != 4) continue;
    // Goes through unsigned char, or a byte from 0x80 up could sign-extend and spoil the bits of
    // the others.
    const auto byte = [&](std::size_t i) {
      return static_cast<char32_t>(static_cast<unsigned char>((*out)[i]));
    };
    high_[static_cast<std::size_t>(b - 0x80)] =
        byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
    any = true;
  }
  utf8_ = !any;
}

CodedChar InputCodeset::Read(std::string_view bytes) const {
  if (!utf8_) {
    // Needs a non-empty view whose first byte is at least 0x80: byte 0xE9 reads entry 0x69, while
    // an ASCII byte would index outside the table.
    const char32_t cp = high_[static_cast<unsigned char>(bytes[0]) - 0x80];
    if (cp == 0) return {CodedChar::Kind::kInvalid, 1};
    return {CodedChar::Kind::kCharacter, 1, cp};
  }
  const Utf8Char ch = DecodeUtf8(bytes);
  switch (ch.kind) {
    case Utf8Char::Kind::kCharacter:
      return {CodedChar::Kind::kCharacter, ch.length, ch.cp};
    case Utf8Char::Kind::kIncomplete:
      // Length 0: nothing is consumed until the rest of the character is there.
      return {CodedChar::Kind::kIncomplete, 0};
    case Utf8Char::Kind::kInvalid:
      break;
  }
  return {CodedChar::Kind::kInvalid, ch.length};
}

std::optional<char> InputCodeset::ByteOf(char32_t cp) const {
  if (utf8_) return std::nullopt;
  // The lowest byte wins if two share a character. Entries without a character hold 0, so cp must
  // not be 0.
  for (std::size_t i = 0; i < high_.size(); ++i) {
    if (high_[i] == cp) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

CodesetText InCodeset(std::string_view line, std::string_view codeset) {
  const InputCodeset set(codeset);
  CodesetText out;
  for (std::size_t i = 0; i < line.size();) {
    const Utf8Char ch = DecodeUtf8(line.substr(i));
    i += std::max<std::size_t>(ch.length, 1);
    // U+FFFD stands for a code without a character: never written.
    if (ch.kind != Utf8Char::Kind::kCharacter || ch.cp == U'\uFFFD') return {"", U'\uFFFD'};
    // ASCII is written unchanged in either reading, as the table covers only the upper half.
    if (ch.cp < 0x80) {
      out.text += static_cast<char>(ch.cp);
    } else if (set.IsUtf8()) {
      AppendUtf8(out.text, ch.cp);
    } else if (const std::optional<char> byte = set.ByteOf(ch.cp)) {
      out.text += *byte;
    } else {
      return {"", ch.cp};
    }
  }
  return out;
}

}  // namespace codavert
