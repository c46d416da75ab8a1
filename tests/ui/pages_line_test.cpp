// The row below with --pages: each pair's glyph is the code as its page
// reads it, by Python's codecs (not the program's tables), and the line holds
// whole pairs within 80 cells.
#include "ui/pages_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/model/cp437.h"
#include "tests/support/python.h"

namespace codavert {
namespace {

// The text of a row below as the screen shows it.
std::string Shown(const Screen& screen) {
  std::string out;
  for (const Cell& c : screen.RowBelow()) AppendUtf8(out, screen.ShownCodePoint(c));
  return out;
}

TEST(PagesLineTest, EachPairIsTheCodeAsItsPageReadsIt) {
  const std::vector<const PageName*> pages = ReadPageList("437,866,1252,037,869").pages;
  const RowBelowPages row = ReadRowBelowPages(pages);
  // Python's reading of each byte in each page, a space for a control or a
  // byte the page leaves undefined.
  const std::string want = testing::RunPython(R"(
import sys
for code in (0x41, 0x80, 0x9F, 0xC1, 0xE9):
    pairs = []
    for number, codec in (('437', 'cp437'), ('866', 'cp866'), ('1252', 'cp1252'),
                          ('037', 'cp037'), ('869', 'cp869')):
        try:
            ch = bytes([code]).decode(codec)
        except UnicodeDecodeError:
            ch = ' '
        if ord(ch) < 0x20 or 0x7F <= ord(ch) < 0xA0 or ch == '\xa0':
            ch = ' '
        pairs.append(number + ':' + ch)
    print(' '.join(pairs))
)");
  std::string got;
  for (const int code : {0x41, 0x80, 0x9F, 0xC1, 0xE9}) {
    Screen screen;
    screen.SetListedPages(row.shown);
    screen.SetRowBelow(PagesLine(row, static_cast<std::uint8_t>(code)));
    got += Shown(screen) + "\n";
  }
  EXPECT_EQ(got, want);
}

TEST(PagesLineTest, EveryPageGivesWholePairsWithinTheRow) {
  const RowBelowPages row = ReadRowBelowPages(ReadPageList("all").pages);
  const std::vector<Cell> cells = PagesLine(row, 0x80);
  EXPECT_LE(cells.size(), static_cast<std::size_t>(kCols));
  // The last cell is a glyph, and a longer line would have cut a pair.
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.back().glyphs, Glyphs::kListedPage);
  std::size_t pairs = 0;
  for (const Cell& c : cells) pairs += c.glyphs == Glyphs::kListedPage;
  EXPECT_LT(pairs, row.numbers.size());
  const std::size_t next = row.numbers[pairs].size() + 3;  // " NNN:" and the glyph
  EXPECT_GT(cells.size() + next, static_cast<std::size_t>(kCols));
}

}  // namespace
}  // namespace codavert
