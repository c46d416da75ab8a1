// The Unicode line: every code's fits the row, and a long name is cut short
// visibly while the rest stays whole.
#include "ui/unicode_line.h"

#include <gtest/gtest.h>

#include <string>

#include "codes/unicode.h"
#include "console/model/cp437.h"
#include "console/model/screen.h"

namespace codavert {
namespace {

TEST(UnicodeLineTest, EveryCodesLineFitsTheRowWithItsFactsWhole) {
  int cut = 0;
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    SCOPED_TRACE(c);
    const std::vector<Cell> cells = UnicodeLine(PcPage::Default(), code);
    std::string line;
    for (const Cell& cell : cells) line += static_cast<char>(cell.code);
    EXPECT_LE(line.size(), static_cast<std::size_t>(kCols));
    EXPECT_EQ(line[7], static_cast<char>(code));  // the glyph is the code itself
    // It alone is shown in the chosen page.
    for (std::size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].glyphs, i == 7 ? Glyphs::kChosenPage : Glyphs::kProgram) << i;
    }
    const std::string tail =
        "  UTF-8 " + Utf8Bytes(CodePoint(code)) + "  octal " + OctalText(code) +
        (HtmlReferenceOf(CodePoint(code)).empty() ? "" : "  " + HtmlReferenceOf(CodePoint(code)));
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    const std::string name = line.substr(9, line.size() - tail.size() - 9);
    if (name != CharacterName(CodePoint(code))) {
      ++cut;
      ASSERT_GE(name.size(), 3u);
      EXPECT_EQ(name.substr(name.size() - 3), "...");
      EXPECT_EQ(CharacterName(CodePoint(code)).substr(0, name.size() - 3),
                name.substr(0, name.size() - 3));
      EXPECT_EQ(line.size(), static_cast<std::size_t>(kCols));
    }
  }
  // The box drawings have the long names.
  EXPECT_GT(cut, 0);
}

TEST(UnicodeLineTest, OnAnotherPageTheLineIsOfThePagesCharacter) {
  const auto text = [](std::string_view page, std::uint8_t code) {
    std::string line;
    for (const Cell& cell : UnicodeLine(PcPage::Build(*FindPage(kPcPages, page)), code)) {
      line += static_cast<char>(cell.code);
    }
    return line;
  };
  EXPECT_EQ(text("866", 0x80),
            "U+0410 \x80 CYRILLIC CAPITAL LETTER A  UTF-8 D0 90  octal 200  &Acy;");
  // A C1 control: its code point and name, the glyph blank.
  EXPECT_EQ(text("8859-1", 0x85), "U+0085 \x85 NEXT LINE (NEL)  UTF-8 C2 85  octal 205");
  EXPECT_EQ(text("1252", 0x81), "no character in code page 1252  octal 201");
  // Below 32 the PC's glyph on every page.
  EXPECT_EQ(text("866", 1), "U+263A \x01 WHITE SMILING FACE  UTF-8 E2 98 BA  octal 001  &#x263A;");
}

}  // namespace
}  // namespace codavert
