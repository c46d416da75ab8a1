// The views' forms: the texts the value file, the loader and the searches
// build, and the value the records take back out of them.
#include "codes/view_format.h"

#include <gtest/gtest.h>

#include <string>

namespace codavert {
namespace {

TEST(ViewFormatTest, ValuesStandInTheirViewsForm) {
  struct Case {
    View view;
    std::string value;
    std::string text;
  };
  // The texts as the value file holds them (data/ascii.val), the field
  // widths 7, 7, 10, 8, 5, 6 and 6.
  const Case cases[] = {
      {View::kDecimal, "65", "   65  "},
      {View::kDecimal, "0", "    0  "},
      {View::kDecimal, "255", "  255  "},
      {View::kDecimal, "", "       "},
      {View::kHex, "41", "   41  "},
      {View::kHex, "A", "   0A  "},
      {View::kHex, "", "       "},
      {View::kBinary, "101", " 00000101 "},
      {View::kBinary, "11111111", " 11111111 "},
      {View::kEbcdic, "C1", "   C1   "},
      {View::kEbcdic, "--", "   --   "},
      {View::kEbcdic, "1", "   01   "},
      {View::kCharacter, "A", "  A  "},
      {View::kCharacter, "", "     "},
      {View::kMnemonic, "NUL", "  NUL "},
      {View::kMnemonic, "LF", "  LF  "},
      {View::kMnemonic, "", "      "},
      {View::kControl, "^A", "  ^A  "},
      // A value wider than its form is kept whole, not cut.
      {View::kDecimal, "1234567", "1234567"},
      {View::kMnemonic, "ABCDE", "  ABCDE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatView(c.view, c.value), c.text) << static_cast<int>(c.view) << " " << c.value;
    EXPECT_EQ(FormatOf(c.view).view, c.view);
  }
}

TEST(ViewFormatTest, TheValueIsTheTextWithoutItsSpacesAndTheMnemonicNameHasThreeCharacters) {
  EXPECT_EQ(ViewValue("   65  "), "65");
  EXPECT_EQ(ViewValue(" 00000101 "), "00000101");
  EXPECT_EQ(ViewValue("Space "), "Space");
  EXPECT_EQ(ViewValue("      "), "");
  EXPECT_EQ(ViewValue(""), "");
  // Only spaces are the form's: other bytes of a field are its value.
  EXPECT_EQ(ViewValue(" \t-\t "), "\t-\t");
  EXPECT_EQ(MnemonicName("  LF  "), "LF ");
  EXPECT_EQ(MnemonicName("  NUL "), "NUL");
  EXPECT_EQ(MnemonicName("  X"), "X");
  EXPECT_EQ(MnemonicName("  "), "");
}

}  // namespace
}  // namespace codavert
