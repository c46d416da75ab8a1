// The screen model's writing rules: control codes, line ends after column 80,
// scrolling of rows 1..24 with row 25 outside, colours and the cursor, and
// which cells were written since a generation.
#include "console/model/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace codavert {
namespace {

std::string Row(const Screen& s, int row) {
  std::string out;
  for (int c = 1; c <= kCols; ++c) out += static_cast<char>(s.At(row, c).code);
  return out;
}

TEST(ScreenTest, TextEndingInColumn80GoesOnToTheNextRowWithoutABlankRow) {
  Screen s;
  s.Locate(3, 1);
  s.PutLine(std::string(80, 'a'));
  EXPECT_EQ(s.CursorRow(), 4);
  EXPECT_EQ(s.CursorCol(), 1);
  s.PutLine("b");
  EXPECT_EQ(Row(s, 4)[0], 'b');
  EXPECT_EQ(s.CursorRow(), 5);
  // Pieces ending in column 80 followed by an empty line end: still one row.
  s.Locate(6, 71);
  s.PutText(std::string(10, 'c'));
  s.PutLine("");
  EXPECT_EQ(s.CursorRow(), 7);
}

TEST(ScreenTest, WritingUpToColumn80OfRows24And25NeverScrolls) {
  Screen s;
  s.Locate(1, 1);
  s.PutText("top");
  s.Locate(24, 1);
  s.PutText(std::string(80, 'x'));
  s.Locate(25, 1);
  s.PutText(std::string(80, 'y'));
  EXPECT_EQ(Row(s, 1).substr(0, 3), "top");
  EXPECT_EQ(Row(s, 25), std::string(80, 'y'));
  EXPECT_EQ(s.Scrolls(), 0u);
  // The next character scrolls rows 1..24 and lands on row 24.
  s.PutText("z");
  EXPECT_EQ(s.Scrolls(), 1u);
  EXPECT_EQ(Row(s, 23), std::string(80, 'x'));
  EXPECT_EQ(Row(s, 24)[0], 'z');
  EXPECT_EQ(Row(s, 25), std::string(80, 'y'));
}

TEST(ScreenTest, LineEndOnRow24Or25ScrollsRows1To24AndRow25Stays) {
  for (int row : {24, 25}) {
    Screen s;
    s.Locate(1, 1);
    s.PutText("first");
    s.Locate(2, 1);
    s.PutText("second");
    s.Locate(25, 1);
    s.PutText("status");
    s.Locate(row, 1);
    s.PutLine("");
    EXPECT_EQ(Row(s, 1).substr(0, 6), "second") << row;
    EXPECT_EQ(Row(s, 25).substr(0, 6), "status") << row;
    EXPECT_EQ(s.CursorRow(), 24) << row;
    EXPECT_EQ(s.CursorCol(), 1) << row;
  }
}

TEST(ScreenTest, TheTenControlCodesActAndEveryOtherCodeShowsItsGlyph) {
  Screen s;
  s.Locate(5, 10);
  s.PutText("\x08\x01\x1b\x7f\xff");  // 8 and the others show as glyphs
  EXPECT_EQ(s.At(5, 10).code, 8);
  EXPECT_EQ(s.At(5, 11).code, 1);
  EXPECT_EQ(s.At(5, 12).code, 27);
  EXPECT_EQ(s.At(5, 14).code, 255);

  struct Case {
    const char* text;
    int row, col;  // cursor afterwards, starting from 5,10
  } cases[] = {
      {"\x1c", 5, 11}, {"\x1d", 5, 9}, {"\x1e", 4, 10}, {"\x1f", 6, 10}, {"\x0b", 1, 1},
      {"\x0a", 6, 1},  {"\x0d", 6, 1}, {"\x09", 5, 17}, {"\x07", 5, 10},
  };
  for (const auto& c : cases) {
    Screen t;
    t.Locate(5, 10);
    t.PutText(c.text);
    EXPECT_EQ(t.CursorRow(), c.row) << int(c.text[0]);
    EXPECT_EQ(t.CursorCol(), c.col) << int(c.text[0]);
  }
  // kActedOnCodes, which the code table and the command line read, names
  // exactly the codes PutText acts on: every other code stands in its cell.
  for (int code = 0; code < 256; ++code) {
    Screen t;
    t.Locate(5, 10);
    t.PutText(std::string(1, static_cast<char>(code)));
    EXPECT_EQ(t.At(5, 10).code == code, !ActsOnScreen(static_cast<std::uint8_t>(code))) << code;
  }
  Screen bell;
  bell.PutText("\x07\x07");
  EXPECT_EQ(bell.TakeBells(), 2);
  EXPECT_EQ(bell.At(1, 1).code, ' ');

  Screen clear;
  clear.SetColor(std::nullopt, 4);
  clear.Locate(9, 9);
  clear.PutText("ab\x0c");
  EXPECT_EQ(clear.At(9, 9).code, ' ');
  EXPECT_EQ(clear.At(9, 9).attr.bg, 4);
  EXPECT_EQ(clear.CursorRow(), 1);
}

TEST(ScreenTest, ColoursAndCursorKeepWhatIsOmitted) {
  Screen s;
  s.SetColor(30, 4);
  s.PutText("a");
  EXPECT_EQ(s.At(1, 1).attr, (Attr{14, 4, true}));
  s.SetColor(std::nullopt, 1);
  s.PutText("b");
  EXPECT_EQ(s.At(1, 2).attr, (Attr{14, 1, true}));
  s.SetColor(2);
  s.PutText("c");
  EXPECT_EQ(s.At(1, 3).attr, (Attr{2, 1, false}));

  s.Locate(7, 9, true);
  s.Locate(std::nullopt, 30);
  EXPECT_EQ(s.CursorRow(), 7);
  EXPECT_EQ(s.CursorCol(), 30);
  EXPECT_TRUE(s.CursorVisible());
  s.Locate(3);
  EXPECT_EQ(s.CursorCol(), 30);
  EXPECT_TRUE(s.CursorVisible());

  s.SetColor(3, 0);
  s.ClearScreen();
  EXPECT_EQ(s.At(25, 80), (Cell{' ', Attr{3, 0, false}}));
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorCol(), 1);
}

TEST(ScreenTest, EachCellTellsWhetherItWasWrittenSinceAGenerationEvenWithWhatItHeld) {
  Screen s;
  s.Locate(24, 1);
  s.PutText("ab");
  const std::uint64_t before = s.Generation();
  EXPECT_LE(s.WrittenIn(24, 1), before);
  // The same text again, one cell set, a line end that scrolls.
  s.Locate(24, 1);
  s.PutText("a");
  s.SetCell(3, 3, ' ', Attr{});
  EXPECT_GT(s.WrittenIn(24, 1), before);
  EXPECT_LE(s.WrittenIn(24, 2), before);
  EXPECT_GT(s.WrittenIn(3, 3), before);
  s.PutLine("");
  // Rows keep their cells' marks as they scroll; the new row is written.
  EXPECT_GT(s.WrittenIn(23, 1), before);
  EXPECT_LE(s.WrittenIn(23, 2), before);
  EXPECT_GT(s.WrittenIn(2, 3), before);
  EXPECT_GT(s.WrittenIn(24, 2), before);
  EXPECT_LE(s.WrittenIn(25, 1), before);
  s.ClearScreen();
  EXPECT_GT(s.WrittenIn(25, 80), before);
}

}  // namespace
}  // namespace codavert
