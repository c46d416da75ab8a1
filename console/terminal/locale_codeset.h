// The locale's code set: what it is called, whether it is UTF-8, and how
// the bytes a terminal sends in it become characters. This is the one place
// where the bytes above 127 are read; what a character then stands for is
// the key decoder's business.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/model/code_pages.h"

namespace codavert {

// The codeset of the locale of the environment (LC_ALL, LC_CTYPE, LANG), as
// nl_langinfo names it; a locale that is not installed is judged by its
// name. The program's own locale is left as it was.
std::string LocaleCodeset();

// True when that codeset is UTF-8.
bool LocaleIsUtf8();

// One character read from the front of some bytes, the first of them
// above 127.
struct CodedChar {
  enum class Kind {
    kCharacter,   // cp, taking length bytes
    kIncomplete,  // the bytes end before the character does
    kInvalid,     // length bytes that make no character
  };
  Kind kind;
  std::size_t length;
  char32_t cp = 0;
};

// The first C1 control (U+0080) and the last (U+009F): CSI, OSC and the
// other introducers in their 8-bit forms.
inline constexpr char32_t kFirstC1 = 0x80;
inline constexpr char32_t kLastC1 = 0x9f;

// How the bytes above 127 of a codeset read: as UTF-8, or one byte per
// character through the table iconv makes of a single-byte set.
class InputCodeset {
 public:
  // The reading for an iconv codeset name. A set that has no characters
  // above 127 (ASCII) or that iconv does not know is read as UTF-8, as a
  // terminal most likely sends such bytes.
  explicit InputCodeset(std::string_view codeset);

  // Reads the character at the front of bytes (bytes[0] above 127). A C1
  // control comes out as its code point U+0080..U+009F wherever the set
  // has it there: the two bytes C2 80..C2 9F of UTF-8, the bytes 80..9F
  // of the ISO 8859 sets; a set with printable characters there (CP437,
  // CP1252) has no C1 controls.
  CodedChar Read(std::string_view bytes) const;

  // True when the bytes above 127 are read as UTF-8.
  bool IsUtf8() const { return utf8_; }
  // The set's byte above 127 for a character; none when the set lacks it
  // (and always none when the set is read as UTF-8).
  std::optional<char> ByteOf(char32_t cp) const;
  // The characters of the bytes 0x80..0xFF of a single-byte set (U+0000
  // where a byte has none); all U+0000 where the set is read as UTF-8.
  const std::array<char32_t, 128>& HighCharacters() const { return high_; }

 private:
  bool utf8_ = true;
  // The Unicode character of each byte 0x80..0xFF (0: none).
  std::array<char32_t, 128> high_{};
};

// A command line written in a codeset.
struct CodesetText {
  std::string text;
  // The first character the codeset lacks; text is then empty.
  std::optional<char32_t> missing;
};

// A command line (UTF-8: the characters the line on the screen shows)
// written in the codeset: UTF-8, or the bytes of a single-byte set, read
// back through the table the typed bytes are read by. A codeset without
// characters above ASCII gets UTF-8, as the typed bytes are read.
CodesetText InCodeset(std::string_view line, std::string_view codeset);

}  // namespace codavert
