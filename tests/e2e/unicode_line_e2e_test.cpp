// The Unicode line below the screen in the real program: on a terminal of
// 30 rows it follows Next, Previous and an entry and is blank on the charts,
// in the terminal's own colours; with --pages it is the code in each page;
// a terminal of 25 rows never gets it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

// Row 26 as the terminal shows it, trailing blanks dropped.
std::string Below(const PtySession& s) {
  std::string row = s.RowText(kRows + 1);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

TEST(UnicodeLineE2eTest, FollowsTheCurrentCodeOnTheMainScreenOfATallTerminal) {
  LaunchOptions o;
  o.rows = 30;
  PtySession s(o);
  ASSERT_EQ(StartToMainScreen(s), "");
  const auto shows = [&](const std::string& want) {
    return s.WaitFor([&] { return Below(s) == want; });
  };
  EXPECT_TRUE(shows("U+0000   NULL  UTF-8 00  octal 000")) << s.Dump();
  s.Send("N");
  EXPECT_TRUE(shows("U+263A ☺ WHITE SMILING FACE  UTF-8 E2 98 BA  octal 001  &#x263A;"))
      << s.Dump();
  EXPECT_TRUE(s.Cell(kRows + 1, 1).fg == TermColor{} && s.Cell(kRows + 1, 1).bg == TermColor{})
      << "the line is in the terminal's own colours";
  s.Send("P");
  s.Send("P");
  EXPECT_TRUE(shows("U+00A0   NO-BREAK SPACE  UTF-8 C2 A0  octal 377  &nbsp;")) << s.Dump();
  for (const char* k : {"D", "1", "3", "0", "\r"}) s.Send(k);
  EXPECT_TRUE(shows("U+00E9 é LATIN SMALL LETTER E WITH ACUTE  UTF-8 C3 A9  octal 202  &eacute;"))
      << s.Dump();
  // The rows of the screen are as on a terminal of 25 rows.
  EXPECT_EQ(WaitForScreen(s, ScriptedScreen({" ", "N", "P", "P", "D", "1", "3", "0", "\r"})), "");
  s.Send("X");
  EXPECT_TRUE(shows("")) << s.Dump();
  EXPECT_TRUE(s.WaitFor([&] { return s.RowText(1).find("ESC") != std::string::npos; })) << s.Dump();
  s.Send("\x1b");
  EXPECT_TRUE(shows("U+00E9 é LATIN SMALL LETTER E WITH ACUTE  UTF-8 C3 A9  octal 202  &eacute;"))
      << s.Dump();
  s.Send("I");
  EXPECT_TRUE(shows("")) << s.Dump();
  s.Send("\x1b");
  EXPECT_TRUE(shows("U+00E9 é LATIN SMALL LETTER E WITH ACUTE  UTF-8 C3 A9  octal 202  &eacute;"))
      << s.Dump();
  s.Send("Q");
  ASSERT_TRUE(s.WaitExit()) << s.Dump();
  EXPECT_EQ(Below(s), "");
}

TEST(UnicodeLineE2eTest, WithPagesTheRowBelowShowsTheCodeInEachOfThem) {
  LaunchOptions o;
  o.rows = 26;
  o.args = {"--pages=437,866,1252,037"};
  PtySession s(o);
  ASSERT_EQ(StartToMainScreen(s), "");
  // D 128: Ç in 437, А in 866, the euro sign in 1252, Ø as EBCDIC 80 in 037.
  for (const char* k : {"D", "1", "2", "8", "\r"}) s.Send(k);
  EXPECT_TRUE(s.WaitFor([&] { return Below(s) == "437:Ç 866:А 1252:€ 037:Ø"; })) << s.Dump();
  // The screen itself is the default one.
  EXPECT_EQ(WaitForScreen(s, ScriptedScreen({" ", "D", "1", "2", "8", "\r"})), "");
  s.Send("Q");
  ASSERT_TRUE(s.WaitExit()) << s.Dump();
}

TEST(UnicodeLineE2eTest, TerminalOf25RowsNeverGetsIt) {
  PtySession s;
  ASSERT_EQ(StartToMainScreen(s), "");
  s.Send("N");
  EXPECT_EQ(WaitForScreen(s, ScriptedScreen({" ", "N"})), "");
  s.WaitQuiet();
  EXPECT_EQ(s.output().find("WHITE SMILING FACE"), std::string::npos);
  EXPECT_EQ(s.output().find("UTF-8"), std::string::npos);
  // Grown to 27 rows, the line appears; shrunk back, the screen is as before.
  s.Resize(27, kCols);
  EXPECT_TRUE(s.WaitFor([&] {
    return Below(s) == "U+263A ☺ WHITE SMILING FACE  UTF-8 E2 98 BA  octal 001  &#x263A;";
  })) << s.Dump();
  s.Resize(kRows, kCols);
  s.Send("N");
  EXPECT_EQ(WaitForScreen(s, ScriptedScreen({" ", "N", "N"})), "");
}

}  // namespace
}  // namespace codavert::e2e
