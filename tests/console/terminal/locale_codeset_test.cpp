// The locale's codeset: whether it is UTF-8, judged by the name where the
// locale is not installed, and how the bytes above 127 read in it. The
// characters are those Python's codecs give for the same bytes.
#include "console/terminal/locale_codeset.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/scoped_env.h"

namespace codavert {
namespace {

TEST(LocaleCodesetTest, TheLocaleDecidesWhetherTheOutputIsUtf8) {
  for (std::string_view codeset : {"UTF-8", "utf8", "utf-8"}) {
    EXPECT_TRUE(IsUtf8Codeset(codeset)) << codeset;
  }
  for (std::string_view codeset : {"ANSI_X3.4-1968", "ISO-8859-1", "UTF-16", ""}) {
    EXPECT_FALSE(IsUtf8Codeset(codeset)) << codeset;
  }
  struct Case {
    const char* lc_all;
    bool utf8;
  };
  const Case cases[] = {
      {"C.UTF-8", true},
      {"C", false},
      {"POSIX", false},
      // Not installed: judged by the name.
      {"xx_YY.UTF-8@euro", true},
      {"xx_YY.ISO-8859-15", false},
      {"xx_YY", false},
  };
  for (const Case& c : cases) {
    const testing::ScopedEnv lc_all("LC_ALL", c.lc_all);
    EXPECT_EQ(LocaleIsUtf8(), c.utf8) << c.lc_all;
  }
}

TEST(LocaleCodesetTest, BytesAbove127ReadAsTheCodesetHasThem) {
  using Kind = CodedChar::Kind;
  struct Case {
    const char* codeset;
    std::string bytes;
    Kind kind;
    std::size_t length;
    char32_t cp;
  } cases[] = {
      // bytes.decode("latin-1"): é, and the C1 controls CSI and ST where
      // the 8-bit forms stand.
      {"ISO-8859-1", "\xe9x", Kind::kCharacter, 1, 0xe9},
      {"ISO-8859-1", "\x9b", Kind::kCharacter, 1, 0x9b},
      {"ISO-8859-1", "\x9c", Kind::kCharacter, 1, 0x9c},
      // Latin-9 has the euro sign where Latin-1 has the currency sign.
      {"ISO-8859-15", "\xa4", Kind::kCharacter, 1, 0x20ac},
      // The PC's own code page and Windows' Latin-1 have printable
      // characters there (cent sign, single right angle quote), and
      // Windows' has none at 0x81.
      {"CP437", "\x9b", Kind::kCharacter, 1, 0xa2},
      {"CP437", "\x82", Kind::kCharacter, 1, 0xe9},
      {"CP1252", "\x9b", Kind::kCharacter, 1, 0x203a},
      {"CP1252", "\x81", Kind::kInvalid, 1, 0},
      // UTF-8: CSI as U+009B, a character broken off or not begun.
      {"UTF-8", "\xc2\x9b", Kind::kCharacter, 2, 0x9b},
      {"UTF-8", "\xe2\x95\x94", Kind::kCharacter, 3, 0x2554},
      {"UTF-8", "\xe2\x95", Kind::kIncomplete, 0, 0},
      {"UTF-8", "\xe9x", Kind::kInvalid, 1, 0},
      // Plain ASCII, and a set iconv does not know, read as UTF-8.
      {"ANSI_X3.4-1968", "\xc3\xa9", Kind::kCharacter, 2, 0xe9},
      {"NO-SUCH-CODESET", "\xc3\xa9", Kind::kCharacter, 2, 0xe9},
  };
  for (const auto& c : cases) {
    const CodedChar got = InputCodeset(c.codeset).Read(c.bytes);
    EXPECT_EQ(got.kind, c.kind) << c.codeset << " " << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(got.length, c.length) << c.codeset << " " << ::testing::PrintToString(c.bytes);
    if (c.kind == Kind::kCharacter) {
      EXPECT_EQ(got.cp, c.cp) << c.codeset;
    }
  }
}

}  // namespace
}  // namespace codavert
