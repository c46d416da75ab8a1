// Which cells show the chosen page: on the main screen only the character
// view, on the charts only the codes' glyphs, never a frame, bar or text;
// and the Unicode line's glyph.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "app/tour/screen_tour.h"
#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using Cells = std::set<std::pair<int, int>>;

// The cells of a screen shown in the chosen page.
Cells PageCells(const Screen& screen) {
  Cells cells;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      if (screen.At(r, c).glyphs == Glyphs::kChosenPage) cells.insert({r, c});
    }
  }
  return cells;
}

Screen On866And1047(std::vector<std::string> keys) {
  const TourStop stop{"", "", std::move(keys), true, "866", "1047"};
  return TourScreen(stop, testing::ShippedDataDir());
}

TEST(PageCellsTest, OnlyTheCodesOwnCharactersShowThePage) {
  // The main screen: the character view's box, columns 51..55 of row 20.
  const Screen main = On866And1047({" ", "n"});
  EXPECT_EQ(PageCells(main), (Cells{{20, 51}, {20, 52}, {20, 53}, {20, 54}, {20, 55}}));
  std::size_t glyph = 0;
  for (const Cell& cell : main.RowBelow()) glyph += cell.glyphs == Glyphs::kChosenPage;
  EXPECT_EQ(glyph, 1u);
  EXPECT_EQ(main.RowBelow()[7].glyphs, Glyphs::kChosenPage);

  // The hex chart: the glyph of each code 33..126 and 128..255, under the
  // digit of its column.
  Cells hex;
  for (int code = 33; code < 256; ++code) {
    if (code != 127) hex.insert({8 + code / 16, 14 + 4 * (code % 16)});
  }
  EXPECT_EQ(PageCells(On866And1047({" ", "x"})), hex);

  // The binary chart: the same codes, in their heading columns.
  constexpr int kHeading[16] = {26, 30, 33, 36, 39, 42, 45, 49, 53, 56, 59, 62, 65, 68, 71, 74};
  Cells binary;
  for (int code = 33; code < 256; ++code) {
    if (code != 127) binary.insert({9 + code % 16, kHeading[code / 16]});
  }
  EXPECT_EQ(PageCells(On866And1047({" ", "i"})), binary);

  // Screens that show no code's own character have none.
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{}, {" ", "l"}, {" ", "f", "u"}, {" ", "t"}}) {
    EXPECT_TRUE(PageCells(On866And1047(keys)).empty()) << keys.size();
  }
}

}  // namespace
}  // namespace codavert
