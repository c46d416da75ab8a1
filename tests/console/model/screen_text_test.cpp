// The screen as text: UTF-8 glyphs in rows of 80, and the ANSI form whose
// colour changes fall exactly where the cells' colours change.
#include "console/model/screen_text.h"

#include <gtest/gtest.h>

#include <string>

#include "console/model/colors.h"
#include "console/model/cp437.h"

namespace codavert {
namespace {

TEST(ScreenTextTest, GlyphsOfEveryRowAsUtf8Lines) {
  Screen s;
  s.Locate(1, 1);
  s.PutText(Cp437("╔═A"));
  s.SetCell(2, 80, 0x01, Attr{});
  s.SetCell(3, 1, 0, Attr{});
  s.SetCell(3, 2, 255, Attr{});
  const std::string text = ScreenText(s);
  EXPECT_EQ(text.substr(0, text.find('\n')), "╔═A" + std::string(77, ' '));
  EXPECT_EQ(RowText(s, 2), std::string(79, ' ') + "☺");
  // Codes 0 and 255 show as spaces.
  EXPECT_EQ(RowText(s, 3), std::string(80, ' '));
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 25u);
  EXPECT_EQ(text.back(), '\n');
  // A part of a row stops at column 80.
  EXPECT_EQ(RowText(s, 1, 2, 2), "═A");
  EXPECT_EQ(RowText(s, 2, 79, 5), " ☺");
}

TEST(ScreenTextTest, AnsiFormSetsColoursWhereTheyChange) {
  Screen s;
  s.SetColor(color::kWhite, color::kBlue);
  s.ClearScreen();
  s.Locate(1, 3);
  s.SetColor(color::kRed + 16, color::kCyan);  // red, blinking
  s.PutText("ab");
  s.SetColor(color::kYellow, color::kBlue);
  s.PutText("c");
  const std::string white_on_blue = "\x1b[0;97;44m";
  EXPECT_EQ(RowText(s, 1, 1, 6, TextAttributes::kAnsi),
            white_on_blue + "  \x1b[0;31;46;5mab\x1b[0;93;44mc" + white_on_blue + " \x1b[0m");
  // Every line opens with its own colours and closes with a reset.
  const std::string text = ScreenText(s, TextAttributes::kAnsi);
  const std::string row2 = white_on_blue + std::string(80, ' ') + "\x1b[0m\n";
  EXPECT_EQ(text.substr(text.find('\n') + 1, row2.size()), row2);
}

}  // namespace
}  // namespace codavert
