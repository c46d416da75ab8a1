// The two charts in the real program on a pseudo-terminal: each chart as the
// terminal shows it agrees cell for cell with what the program draws on the
// scripted console, nothing scrolls when the last row is written to its end,
// keys other than Esc leave the chart alone and Esc brings the main screen
// back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

TEST(ChartsE2eTest, EachChartAsTheTerminalShowsIt) {
  struct Case {
    const char* name;
    std::string key;
    // Rows the terminal must show exactly: the top and bottom ones tell a
    // scrolled screen.
    std::vector<std::pair<int, std::string>> rows;
  };
  const Case cases[] = {
      {"hex chart",
       "x",
       {{1, "  ESC to Return to Menu" + std::string(57, ' ')},
        {3, "▒▒╔═══════╤═══════════════════[ CODAVERT HEX CHART ]═════════════════════════╗▒▒"},
        {17, "║ ║  9    │  É   æ   Æ   ô   ö   ò   û   ù   ÿ   Ö   Ü   ¢   £   ¥   ₧   ƒ   ║▒▒"},
        {25, "   HeX-Chart  BInary-Chart  Next  Previous  Mnemonic-DeFinition  Run-Command    "}}},
      {"binary chart",
       "i",
       {{1, "  ESC to Return to Menu" + std::string(57, ' ')},
        {2, "▒▒▒╔═══════════════════════[ CODAVERT BINARY CHART ]════════════════════════╗▒▒▒"},
        {18, "╟──║ x x x x 1 0 0 1 │  HT  EM  )  9  I  Y  i   y   ë  Ö  ⌐  ╣  ╔  ┘  Θ  ∙  ║║▒▒"},
        {25, "   ╚════════════════════════════════════════════════════════════════════════╝██ "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s;
    ASSERT_EQ(StartToMainScreen(s), "");
    s.Send(c.key);
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" ", c.key})), "");
    for (const auto& [row, text] : c.rows) EXPECT_EQ(s.RowText(row), text) << "row " << row;
  }
}

TEST(ChartsE2eTest, OtherKeysLeaveTheChartAndEscBringsTheMainScreenBack) {
  for (std::string chart : {"X", "I"}) {
    SCOPED_TRACE(chart);
    PtySession s;
    ASSERT_EQ(StartToMainScreen(s), "");
    s.Send("n");
    s.Send(chart);
    const Screen shown = ScriptedScreen({" ", "n", chart});
    ASSERT_EQ(WaitForScreen(s, shown), "");
    // N, P, Enter, the other chart's letter, cursor Up and F1.
    s.Send("np\rxi\x1b[A\x1bOP");
    s.WaitQuiet();
    EXPECT_EQ(ScreenDifferences(s, shown), "");
    s.Send("\x1b");
    EXPECT_EQ(WaitForScreen(s, ScriptedScreen({" ", "n"})), "");
    EXPECT_EQ(s.bells(), 0);
  }
}

}  // namespace
}  // namespace codavert::e2e
