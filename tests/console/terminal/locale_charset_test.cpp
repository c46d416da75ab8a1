// Tests of a command line typed on the screen written in the locale's
// character set: UTF-8, single-byte sets, a set that lacks a character, and
// the controls the screen acts on kept as they are. The expected bytes come
// from Python's codecs ('café½☺ü\t←¶'.encode('utf-8'), .encode('latin-1'),
// .encode('iso8859_15')).
#include "console/terminal/locale_charset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace codavert {
namespace {

TEST(LocaleCharsetTest, ACommandLineIsWrittenInTheLocalesSetAsItShows) {
  // c a f é ½ ☺ ü, Tab, Esc (shown as ←), code 20 (shown as ¶), in CP437.
  const std::string typed = "caf\x82\xab\x01\x81\t\x1b\x14";
  struct Case {
    const char* codeset;
    std::string line;
    std::string text;
    std::optional<std::uint8_t> missing;
  };
  const Case cases[] = {
      {"UTF-8", typed, "caf\xc3\xa9\xc2\xbd\xe2\x98\xba\xc3\xbc\t\xe2\x86\x90\xc2\xb6", {}},
      {"utf8", "caf\x82", "caf\xc3\xa9", {}},
      // No characters above ASCII: UTF-8, as the typed bytes are read.
      {"ANSI_X3.4-1968", "caf\x82", "caf\xc3\xa9", {}},
      {"ISO-8859-1", "caf\x82\xab\x81\t\x14", "caf\xe9\xbd\xfc\t\xb6", {}},
      {"ISO-8859-15", "\x82\x9c", "\xe9\xa3", {}},
      // ☺ is in no Latin set, ½ not in Latin-9: nothing is written.
      {"ISO-8859-1", typed, "", 0x01},
      {"ISO-8859-15", "caf\x82\xab", "", 0xab},
      // The controls the screen acts on stay themselves in every set.
      {"ISO-8859-1", "a\tb\x07\x0b\x0c\x1c\x1d\x1e\x1f", "a\tb\x07\x0b\x0c\x1c\x1d\x1e\x1f", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " " + c.line);
    const CodesetText got = InCodeset(c.line, c.codeset);
    EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.missing, c.missing);
  }
}

}  // namespace
}  // namespace codavert
