// The Unicode columns: the generated names are what the generator writes
// from the packaged Unicode Character Database and Python's HTML entities,
// and the texts built from them.
#include "codes/unicode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codes/unicode_names.h"
#include "console/model/code_pages.h"
#include "console/model/cp437.h"
#include "tests/support/program_harness.h"

namespace codavert {
namespace {

TEST(UnicodeNamesTest, GeneratedTableIsWhatTheGeneratorWrites) {
  // This stops the test at once, with the hint on what to install, before the generator is run on
  // a file that is not there.
  ASSERT_TRUE(std::filesystem::exists(CODAVERT_UNICODE_DATA))
      << CODAVERT_UNICODE_DATA << " is missing: install unicode-data (make deps)";
  testing::TempDir dir;
  const std::string names = (dir.path() / "html_names.txt").string();
  const std::string out = (dir.path() / "unicode_names.cpp").string();
  // The table is made in two steps: the script writes its choice of HTML names to a file, and the
  // generator then reads that file together with the Unicode data. The results go to the temporary
  // directory, so the source tree stays as it is.
  const std::string choose = std::string("'") + PYTHON3 + "' '" + CODAVERT_SOURCE_DIR +
                             "/tools/html_names.py' '" + names + "'";
  ASSERT_EQ(std::system(choose.c_str()), 0) << choose;
  const std::string cmd =
      std::string(MAKE_UNICODE_NAMES) + " " + CODAVERT_UNICODE_DATA + " " + names + " " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_EQ(testing::ReadFile(out),
            testing::ReadFile(std::string(CODAVERT_SOURCE_DIR) + "/codes/unicode_names.cpp"))
      << "regenerate with: make unicode-names";
}

TEST(UnicodeNamesTest, TextsOfSomeCodes) {
  struct Case {
    std::uint8_t code;
    std::string_view glyph, name, html, control, octal;
  };
  // Glyph and control are separate meanings of one code. Code 10 is LINE FEED as a control, yet
  // its name and reference are those of the glyph U+25D9; its octal text is 012, as 1 * 8 + 2 =
  // 10.
  const Case cases[] = {
      {0, "", "NULL", "", "NULL", "000"},
      {1, "☺", "WHITE SMILING FACE", "&#x263A;", "START OF HEADING", "001"},
      {3, "♥", "BLACK HEART SUIT", "&hearts;", "END OF TEXT", "003"},
      {7, "•", "BULLET", "&bull;", "ALERT", "007"},
      {10, "◙", "INVERSE WHITE CIRCLE", "&#x25D9;", "LINE FEED", "012"},
      {32, " ", "SPACE", "&#x20;", "", "040"},
      {38, "&", "AMPERSAND", "&amp;", "", "046"},
      {65, "A", "LATIN CAPITAL LETTER A", "&#x41;", "", "101"},
      {127, "⌂", "HOUSE", "&#x2302;", "DELETE", "177"},
      // HTML 4's name before the newer shorter one.
      {241, "±", "PLUS-MINUS SIGN", "&plusmn;", "", "361"},
      {205, "═", "BOX DRAWINGS DOUBLE HORIZONTAL", "&boxH;", "", "315"},
      // HTML 4.01's names of the Greek letters and signs, not HTML5's
      // shorter &ohm;, &epsi;, &ap; and &Sqrt;.
      {234, "Ω", "GREEK CAPITAL LETTER OMEGA", "&Omega;", "", "352"},
      {238, "ε", "GREEK SMALL LETTER EPSILON", "&epsilon;", "", "356"},
      {247, "≈", "ALMOST EQUAL TO", "&asymp;", "", "367"},
      {251, "√", "SQUARE ROOT", "&radic;", "", "373"},
      {255, "\u00a0", "NO-BREAK SPACE", "&nbsp;", "", "377"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(GlyphText(PcPage::Default(), c.code), c.glyph);
    EXPECT_EQ(CharacterName(CodePoint(c.code)), c.name);
    EXPECT_EQ(HtmlReferenceOf(CodePoint(c.code)), c.html);
    EXPECT_EQ(ControlName(c.code), c.control);
    EXPECT_EQ(OctalText(c.code), c.octal);
  }
  // The hexadecimal part is filled with zeros to four digits, so 0x41 gives U+0041.
  EXPECT_EQ(CodePointText(0x263A), "U+263A");
  EXPECT_EQ(CodePointText(0x41), "U+0041");
  // The bits of 263A are split 4, 6 and 6: 0010, 011000 and 111010. Behind the UTF-8 marks 1110,
  // 10 and 10 they give E2, 98 and BA.
  EXPECT_EQ(Utf8Bytes(0x263A), "E2 98 BA");
  EXPECT_EQ(Utf8Bytes(0), "00");
}

TEST(UnicodeNamesTest, EveryGlyphOfEveryPcPageHasItsUnicodeName) {
  // The names Python's unicodedata gives every glyph of every page.
  std::vector<char32_t> glyphs;
  for (const PageName& name : kPcPages) {
    const PcPage page = PcPage::Build(name);
    // Code 0 is left out; on the default page its glyph text is empty. A code without a glyph on a
    // page is skipped below, and a glyph found on several pages is kept each time.
    for (int c = 1; c < 256; ++c) {
      if (const auto g = page.Glyph(static_cast<std::uint8_t>(c))) glyphs.push_back(*g);
    }
  }
  // Python prints one line per argument, with "-" for a character that has no name, so line i
  // belongs to glyph i.
  std::string command = std::string("'") + PYTHON3 +
                        "' -c 'import sys, unicodedata\nfor x in sys.argv[1:]: "
                        "print(unicodedata.name(chr(int(x, 16)), \"-\"))'";
  // substr(2) cuts off the "U+", leaving digits such as 263A for int(x, 16).
  for (char32_t cp : glyphs) command += " " + CodePointText(cp).substr(2);
  const std::vector<std::string> names = testing::Lines(testing::CommandOutput(command));
  // The loop indexes both lists together, so unequal lengths must end the test here; that also
  // catches a Python run that printed nothing.
  ASSERT_EQ(names.size(), glyphs.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(CharacterName(glyphs[i]), names[i]) << CodePointText(glyphs[i]);
    EXPECT_FALSE(HtmlReferenceOf(glyphs[i]).empty());
  }
}

}  // namespace
}  // namespace codavert
