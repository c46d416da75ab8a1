// The dump's layout against independent sources: every pane's glyphs for
// all 256 bytes on every page from Python's codecs (the iconv program where
// Python lacks the page), the hex text from Python's own hex formatting.
#include "dump/dump_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dump/pane_expectations.h"

namespace codavert {
namespace {

using testing::Characters;
using testing::ExpectedGlyph;
using testing::HasGlyph;
using testing::PaneSources;

TEST(DumpLayoutTest, EveryPcPanesGlyphsAreThoseOfTheIndependentSource) {
  for (const PageName& name : kPcPages) {
    SCOPED_TRACE(name.number);
    // at() throws for a page the source does not have, so a page added to kPcPages without
    // expectations fails here instead of being passed over.
    const Characters& chars = PaneSources().at(std::string(name.iconv));
    const Pane pane = Pane::Pc(PcPage::Build(name));
    EXPECT_EQ(pane.kind(), PaneKind::kPc);
    for (int c = 0; c < 256; ++c) {
      const auto code = static_cast<std::uint8_t>(c);
      // Below 128 every PC page is ASCII, whose controls show the PC's
      // glyphs on every page.
      const std::optional<char32_t> ch = c < 128 ? std::optional<char32_t>(c) : chars[c];
      // Below 128 the expected glyph was taken from the code itself and not from the source, so
      // the source is checked on its own to hold the same ASCII character there.
      if (c < 128) {
        EXPECT_EQ(chars[c], char32_t(c)) << c;
      }
      EXPECT_EQ(pane.Glyph(code), ExpectedGlyph(ch)) << c;
      EXPECT_EQ(pane.Defined(code), HasGlyph(ch)) << c;
    }
  }
}

TEST(DumpLayoutTest, EveryEbcdicPanesGlyphsAreThoseOfTheIndependentSource) {
  for (const PageName& name : kEbcdicPages) {
    SCOPED_TRACE(name.number);
    const Characters& chars = PaneSources().at(std::string(name.iconv));
    const Pane pane = Pane::Ebcdic(name);
    EXPECT_EQ(pane.kind(), PaneKind::kEbcdic);
    // The addresses are compared, not the contents: the pane has to refer to the table's own
    // entry. This works only while the loop variable is a reference; a copy would have another
    // address.
    EXPECT_EQ(&pane.page(), &name);
    int letters = 0;
    for (int c = 0; c < 256; ++c) {
      const auto code = static_cast<std::uint8_t>(c);
      EXPECT_EQ(pane.Glyph(code), ExpectedGlyph(chars[c])) << c;
      EXPECT_EQ(pane.Defined(code), HasGlyph(chars[c])) << c;
      // The letters are sought by their character, since in EBCDIC their codes are not one
      // unbroken run. The optional is tested before it is read, because a code may have no
      // character.
      if (chars[c] && *chars[c] >= U'A' && *chars[c] <= U'Z') {
        ++letters;
        EXPECT_EQ(pane.Class(code), ByteClass::kPrintable) << c;
      }
    }
    // Without this count, a source that lacked the letters would let the class check above run
    // zero times and still pass.
    EXPECT_EQ(letters, 26) << "the page's capital letters are found where the source has them";
  }
}

TEST(DumpLayoutTest, TheCellsOfWellKnownCodes) {
  const Pane pc = Pane::Pc(PcPage::Default());
  EXPECT_EQ(pc.Glyph(1), U'☺');
  EXPECT_EQ(pc.Glyph(0), U' ');
  EXPECT_EQ(pc.Glyph(0xFF), U' ');  // the no-break space
  EXPECT_EQ(pc.Glyph(0xC9), U'╔');
  EXPECT_EQ(pc.Class(0x0A), ByteClass::kSpaceControl);
  const Pane windows = Pane::Pc(PcPage::Build(*FindPage(kPcPages, "1252")));
  EXPECT_EQ(windows.Glyph(0x81), kPlaceholder);
  EXPECT_FALSE(windows.Defined(0x81));
  EXPECT_EQ(windows.Class(0x81), ByteClass::kOther);
  // A full stop looks the same as the placeholder in the output, so only Defined tells a real one
  // from a code without a character.
  EXPECT_TRUE(windows.Defined('.'));
  const Pane us = Pane::Ebcdic(kDefaultEbcdicPage);
  EXPECT_EQ(us.Glyph(0xC1), U'A');
  EXPECT_EQ(us.Class(0xC1), ByteClass::kPrintable);
  EXPECT_EQ(us.Glyph(0x40), U' ');
  EXPECT_EQ(us.Class(0x40), ByteClass::kSpaceControl);
  EXPECT_EQ(us.Glyph(0x25), U'◙');  // LF
  EXPECT_EQ(us.Class(0x00), ByteClass::kNul);
  EXPECT_FALSE(us.Defined(0x15));  // NEL, a C1 control
  EXPECT_EQ(us.Glyph(0x15), kPlaceholder);
  const Pane z = Pane::Ebcdic(*FindPage(kEbcdicPages, "1047"));
  // The same byte differs between two EBCDIC pages, so a pane that ignored its page would fail one
  // of these two lines.
  EXPECT_EQ(z.Glyph(0xAD), U'[');
  EXPECT_EQ(us.Glyph(0xAD), U'Ý');
}

TEST(DumpLayoutTest, TheHexTextOfEveryByteIsPythonsInRowsOfSixteen) {
  // The shell passes the script on unchanged within single quotes, and the path of Python is
  // quoted for the sake of blanks. Each printed line is two groups of eight bytes with two blanks
  // between them.
  const std::string expected = testing::CommandOutput(
      std::string("'") + PYTHON3 +
      "' -c 'b = bytes(range(256))\n"
      "for i in range(0, 256, 16): print(b[i:i+8].hex(\" \") + \"  \" + b[i+8:i+16].hex(\" \"))'");
  std::string got;
  std::array<std::uint8_t, 256> bytes{};
  for (int b = 0; b < 256; ++b) bytes[b] = static_cast<std::uint8_t>(b);
  for (int row = 0; row < 16; ++row) {
    // AppendHex adds to the text already there and ends no line, so the sixteen rows gather in one
    // string and the newline that print writes is added by hand.
    AppendHex(got, std::span(bytes).subspan(16 * row, 16), 16);
    got += '\n';
  }
  EXPECT_EQ(got, expected);
}

TEST(DumpLayoutTest, AShortRowIsPaddedToItsWidthAndTheGroupsAreOfEight) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    int width;
    std::string hex;
  };
  const Case cases[] = {
      {{0x41}, 16, "41" + std::string(HexWidth(16) - 2, ' ')},
      {{}, 4, std::string(11, ' ')},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, "01 02 03 04 05 06 07 08  09"},
      {{0xAB}, 1, "ab"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       24,
       "01 02 03 04 05 06 07 08  09 0a" + std::string(HexWidth(24) - 30, ' ')},
  };
  for (const Case& c : cases) {
    // The leading x shows that the text is appended and nothing before it is touched; it is the 1
    // in the size check below.
    std::string out = "x";
    AppendHex(out, c.bytes, c.width);
    EXPECT_EQ(out, "x" + c.hex) << c.width;
    EXPECT_EQ(out.size(), 1u + static_cast<std::size_t>(HexWidth(c.width)));
  }
  EXPECT_EQ(HexColumn(0), 0);
  EXPECT_EQ(HexColumn(7), 21);
  // Each byte takes three columns and the second group starts one further on: 8 * 3 + 1 = 25. The
  // width of 16 is the column of byte 15, 15 * 3 + 1 = 46, plus its two digits.
  EXPECT_EQ(HexColumn(8), 25);
  EXPECT_EQ(HexWidth(16), 48);
  EXPECT_EQ(HexWidth(8), 23);
}

TEST(DumpLayoutTest, OffsetsHaveEightDigitsUntilTheyNeedMore) {
  const std::pair<std::uint64_t, std::string_view> cases[] = {
      {0, "00000000"},
      {0x10, "00000010"},
      {0xFFFFFFFF, "ffffffff"},
      {0x100000000, "100000000"},
      {0xF000000000, "f000000000"},
      {UINT64_MAX, "ffffffffffffffff"},
  };
  for (const auto& [offset, text] : cases) {
    std::string out;
    AppendOffset(out, offset);
    EXPECT_EQ(out, text);
  }
}

TEST(DumpLayoutTest, RowsCountFromTheirStart) {
  // The rows start at offset 5, not at a multiple of 16: row 0 covers 5 to 20, row 1 covers 21 to
  // 36, and row 2 starts at 37.
  const RowGrid grid{5, 16};
  EXPECT_EQ(grid.RowOffset(0), 5u);
  EXPECT_EQ(grid.RowOffset(2), 37u);
  EXPECT_EQ(grid.RowOf(5), 0u);
  EXPECT_EQ(grid.RowOf(20), 0u);
  EXPECT_EQ(grid.RowOf(21), 1u);
  EXPECT_EQ(grid.RowStartOf(5), 5u);
  EXPECT_EQ(grid.RowStartOf(20), 5u);
  EXPECT_EQ(grid.RowStartOf(21), 21u);
  EXPECT_EQ((RowGrid{0, 16}.RowStartOf(0x1f)), 0x10u);
  // RowCount takes the offset after the last byte. An end at or before the start gives no rows,
  // where a plain unsigned subtraction of 4 - 5 would wrap to a huge count.
  EXPECT_EQ(grid.RowCount(5), 0u);
  EXPECT_EQ(grid.RowCount(4), 0u);
  EXPECT_EQ(grid.RowCount(6), 1u);
  EXPECT_EQ(grid.RowCount(21), 1u);
  // An end of 22 means 17 bytes, so the single byte at offset 21 already counts as a second row.
  EXPECT_EQ(grid.RowCount(22), 2u);
  const RowGrid huge{0, 3};
  // The division rounds up, as 2^36 leaves a remainder of 1 when divided by 3. The number does not
  // fit in 32 bits, so it also shows up a narrower type.
  EXPECT_EQ(huge.RowCount(std::uint64_t{1} << 36), ((std::uint64_t{1} << 36) + 2) / 3);
}

TEST(DumpLayoutTest, ByteClassesFollowAscii) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    // The order of the tests matters: zero and the printable codes are taken out first, so that b
    // < 128 is left with 1 to 32 and 127. The blank therefore counts as a control, not as
    // printable.
    const ByteClass expected = b == 0              ? ByteClass::kNul
                               : b > 32 && b < 127 ? ByteClass::kPrintable
                               : b < 128           ? ByteClass::kSpaceControl
                                                   : ByteClass::kOther;
    EXPECT_EQ(ClassOf(byte), expected) << b;
  }
  // No character at all falls in the same class as one beyond ASCII.
  EXPECT_EQ(ClassOfCharacter(std::nullopt), ByteClass::kOther);
  EXPECT_EQ(ClassOfCharacter(U'é'), ByteClass::kOther);
  EXPECT_EQ(ClassOfCharacter(U'\t'), ByteClass::kSpaceControl);
  // Each class has a colour of its own.
  EXPECT_NE(ClassColor(ByteClass::kNul), ClassColor(ByteClass::kPrintable));
  EXPECT_NE(ClassColor(ByteClass::kPrintable), ClassColor(ByteClass::kSpaceControl));
  EXPECT_NE(ClassColor(ByteClass::kSpaceControl), ClassColor(ByteClass::kOther));
  EXPECT_NE(ClassColor(ByteClass::kNul), ClassColor(ByteClass::kOther));
}

}  // namespace
}  // namespace codavert
