// The locale's codeset: whether it is UTF-8, judged by the name where the
// locale is not installed, and how the bytes above 127 read in it. The
// characters are those Python's codecs give for the same bytes.
#include "console/terminal/locale_codeset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/base/locale_text.h"
#include "console/model/code_pages.h"
#include "console/model/screen.h"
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

// A command line typed on the screen (keys: the codes as the screen shows
// them) is written in the locale's set as it shows: UTF-8, single-byte sets, a set that lacks a
// character, and the controls the screen acts on kept as they are. The expected bytes come from
// Python's codecs ('café½☺ü\t←¶'.encode('utf-8'), .encode('latin-1'),
// .encode('iso8859_15')).
TEST(LocaleCodesetTest, ACommandLineIsWrittenInTheLocalesSetAsItShows) {
  // c a f é ½ ☺ ü, Tab, Esc (shown as ←), code 20 (shown as ¶), in CP437.
  const std::string typed = "caf\x82\xab\x01\x81\t\x1b\x14";
  struct Case {
    const char* codeset;
    std::string line;
    std::string text;
    std::optional<char32_t> missing;
  };
  const Case cases[] = {
      {"UTF-8", typed, "caf\xc3\xa9\xc2\xbd\xe2\x98\xba\xc3\xbc\t\xe2\x86\x90\xc2\xb6", {}},
      {"utf8", "caf\x82", "caf\xc3\xa9", {}},
      // No characters above ASCII: UTF-8, as the typed bytes are read.
      {"ANSI_X3.4-1968", "caf\x82", "caf\xc3\xa9", {}},
      {"ISO-8859-1", "caf\x82\xab\x81\t\x14", "caf\xe9\xbd\xfc\t\xb6", {}},
      {"ISO-8859-15", "\x82\x9c", "\xe9\xa3", {}},
      // ☺ is in no Latin set, ½ not in Latin-9: nothing is written.
      {"ISO-8859-1", typed, "", U'\u263A'},
      {"ISO-8859-15", "caf\x82\xab", "", U'\u00BD'},
      // The controls the screen acts on stay themselves in every set.
      {"ISO-8859-1", "a\tb\x07\x0b\x0c\x1c\x1d\x1e\x1f", "a\tb\x07\x0b\x0c\x1c\x1d\x1e\x1f", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " " + c.line);
    const CodesetText got = InCodeset(ShownUtf8(c.line, PcPage::Default()), c.codeset);
    EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.missing, c.missing);
  }
}

// With another PC page chosen, the typed codes are that page's characters
// (the keyboard reads them through it), and the line is written as they
// are: Python's 'дом'.encode('utf-8') and .encode('koi8_r'), b'\xa4'
// .decode('cp866') == 'д', 'é'.encode('latin-1'); code 0x82 is é on 850
// but В on 866, which Latin-1 lacks.
TEST(LocaleCodesetTest, ACommandLineIsWrittenAsTheChosenPagesCharacters) {
  const PcPage cyrillic = PcPage::Build(*FindPage(kPcPages, "866"));
  const PcPage western = PcPage::Build(*FindPage(kPcPages, "850"));
  struct Case {
    const PcPage* page;
    const char* codeset;
    std::string line;
    std::string text;
    std::optional<char32_t> missing;
  };
  const Case cases[] = {
      {&cyrillic, "UTF-8", "\xa4\xae\xac", "\xd0\xb4\xd0\xbe\xd0\xbc", {}},
      {&cyrillic, "KOI8-R", "\xa4\xae\xac", "\xc4\xcf\xcd", {}},
      {&cyrillic, "ISO-8859-1", "a\x82", "", U'\u0412'},
      {&western, "ISO-8859-1", "caf\x82", "caf\xe9", {}},
      // The box drawing codes and the PC glyphs of the controls stay.
      {&cyrillic, "UTF-8", "\xc9\x01\t", "\xe2\x95\x94\xe2\x98\xba\t", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page->name().number.data() + (" " + std::string(c.codeset)));
    const CodesetText got = InCodeset(ShownUtf8(c.line, *c.page), c.codeset);
    EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.missing, c.missing);
  }
}

}  // namespace
}  // namespace codavert
