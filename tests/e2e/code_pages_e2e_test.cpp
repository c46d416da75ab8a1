// Other code pages in the real program on a pseudo-terminal, read back by the
// terminal emulator: the main screen and both charts on 866 and 1047 agree
// cell for cell with the console without a terminal, the frames stay code
// page 437 on a page whose frame codes are letters, and a single-byte locale
// gets its own bytes for the glyphs its set has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/tour/screen_tour.h"
#include "tests/support/program_harness.h"
#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

// The screen the keys bring the program to on the pages, started with the
// options that choose them; "" when the terminal shows it cell for cell.
std::string ShowsOnPages(PtySession& s, const TourStop& stop) {
  if (!WaitForStartScreen(s)) return "no start screen\n" + s.Dump();
  std::string typed;
  for (const std::string& k : stop.keys) typed += k;
  s.Send(typed);
  return WaitForScreen(s, TourScreen(stop, testing::ShippedDataDir()));
}

LaunchOptions OnPages(const TourStop& stop) {
  LaunchOptions launch;
  launch.args = TourArguments(stop);
  return launch;
}

// Cells col..col+count-1 of a row as the terminal shows them.
std::string RowText(const PtySession& s, int row, int col = 1, int count = 80) {
  std::string text;
  for (int c = col; c < col + count; ++c) text += s.Cell(row, c).glyph;
  return text;
}

// A cell as the terminal is to show it.
struct ShownCell {
  int row;
  int col;
  std::string glyph;
};

// Reads output until every cell shows its glyph; "" when they all do, else
// the cells that do not and a dump, when the timeout passed first.
std::string WaitForCells(PtySession& s, const std::vector<ShownCell>& cells) {
  const auto all_shown = [&] {
    for (const ShownCell& c : cells) {
      if (s.Cell(c.row, c.col).glyph != c.glyph) return false;
    }
    return true;
  };
  if (s.WaitFor(all_shown)) return "";
  std::string wrong;
  for (const ShownCell& c : cells) {
    const std::string shown = s.Cell(c.row, c.col).glyph;
    if (shown != c.glyph) {
      wrong += "row " + std::to_string(c.row) + " col " + std::to_string(c.col) + ": \"" + shown +
               "\", expected \"" + c.glyph + "\"\n";
    }
  }
  return wrong + s.Dump();
}

TEST(CodePagesE2eTest, TheMainScreenAndBothChartsOn866And1047) {
  const TourStop main{"main", "", {" ", "d", "1", "2", "8", "\r"}, true, "866", "1047"};
  {
    PtySession s(OnPages(main));
    ASSERT_EQ(ShowsOnPages(s, main), "");
    EXPECT_EQ(RowText(s, 4, 16, 46), "║       Code page 866 <-> EBCDIC 1047        ║");
    EXPECT_EQ(RowText(s, 20, 37, 20), "║    --   ▄ ║   А  ▄");
    // E with AD: 1047's [.
    s.Send("eAD\r");
    // The row is drawn in more than one write: both parts are waited for.
    ASSERT_TRUE(s.WaitFor([&] {
      return RowText(s, 20, 1, 11) == "║    91  ▄ " &&
             RowText(s, 20, 37, 20) == "║    AD   ▄ ║   [  ▄";
    })) << s.Dump();
  }
  const TourStop hex{"hex", "", {" ", "x"}, true, "866", "1047"};
  {
    PtySession s(OnPages(hex));
    ASSERT_EQ(ShowsOnPages(s, hex), "");
    EXPECT_EQ(RowText(s, 16),
              "║ ║  8    │  А   Б   В   Г   Д   Е   Ж   З   И   Й   К   Л   М   Н   О   П   ║▒▒");
    EXPECT_EQ(RowText(s, 7, 3, 10), "╟───────┼─");
  }
  const TourStop binary{"binary", "", {" ", "i"}, true, "866", "1047"};
  {
    PtySession s(OnPages(binary));
    ASSERT_EQ(ShowsOnPages(s, binary), "");
    EXPECT_EQ(s.Cell(9, 53).glyph, "А");
    EXPECT_EQ(s.Cell(8, 4).glyph, "╟");
  }
}

TEST(CodePagesE2eTest, FramesStayCodePage437WhereThePageHasLettersThere) {
  // On 850, codes 199 and 182 (the hex chart's ╟ and ╢) are Ã and Â.
  const TourStop hex{"hex", "", {" ", "x"}, true, "850", ""};
  PtySession s(OnPages(hex));
  ASSERT_EQ(ShowsOnPages(s, hex), "");
  EXPECT_EQ(s.Cell(7, 3).glyph, "╟");
  EXPECT_EQ(s.Cell(7, 78).glyph, "╢");
  EXPECT_EQ(s.Cell(20, 42).glyph, "Ã");  // the chart's cell of code 199
  EXPECT_EQ(s.Cell(19, 38).glyph, "Â");  // and of code 182
}

// A locale of ISO-8859-1 made for the test (the machine may have none).
class Latin1Locale {
 public:
  Latin1Locale() {
    const std::string command = "localedef -i en_US -f ISO-8859-1 '" +
                                (dir_.path() / "en_US.ISO-8859-1").string() + "' 2>/dev/null";
    made_ = std::system(command.c_str()) == 0;
  }
  bool made() const { return made_; }
  std::vector<std::pair<std::string, std::optional<std::string>>> Env() const {
    return {
        {"LOCPATH", dir_.path().string()}, {"LANG", "en_US.ISO-8859-1"}, {"LC_ALL", std::nullopt}};
  }

 private:
  testing::TempDir dir_;
  bool made_ = false;
};

TEST(CodePagesE2eTest, ASingleByteLocaleGetsItsOwnByteWhereItsSetHasTheGlyph) {
  const Latin1Locale latin1;
  if (!latin1.made()) GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale here";
  LaunchOptions launch;
  launch.env = latin1.Env();
  launch.utf8 = false;
  PtySession s(launch);
  ASSERT_TRUE(WaitForStartScreen(s)) << s.Dump();
  s.Send(" x");
  // Code 130 as Latin 1's é, 0xE9; ½ (171) and ± (241) likewise; the frames
  // from the line-drawing set; Γ (226), which Latin 1 lacks, a look-alike.
  // The chart comes in more than one write: its title can show before these
  // cells, so the wait is for the cells themselves.
  EXPECT_EQ(
      WaitForCells(s, {{16, 22, "é"}, {18, 58, "½"}, {23, 18, "±"}, {22, 22, "r"}, {3, 3, "┌"}}),
      "");
  // A typed é (its Latin 1 byte) selects code 130.
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(1).find("HeLp") != std::string::npos; }))
      << s.Dump();
  s.Send("c\xe9");
  ASSERT_TRUE(s.WaitFor([&] {
    return RowText(s, 20, 5, 3) == "130" && s.Cell(20, 53).glyph == "é";
  })) << s.Dump();
}

// A page iconv cannot make (here: no gconv modules at all) fails before the
// terminal is touched, either option, either page: one line on standard
// error, status 1, and nothing sent to the terminal, so that no late reply
// to a query of the program's reaches the user's shell.
TEST(CodePagesE2eTest, APageIconvLacksFailsBeforeTheTerminalIsTouched) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--codepage=866"}, "codavert: no conversion from IBM866 to UTF-32LE\n"},
      {{"--ebcdic=1047"}, "codavert: no conversion from IBM437 to IBM1047\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    LaunchOptions o;
    o.args = c.args;
    o.answer_queries = true;
    // A sanitized build's runtime is to come first; the preload comes first.
    const char* asan = std::getenv("ASAN_OPTIONS");
    o.env = {
        {"LD_PRELOAD", NO_GCONV},
        {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"}};
    PtySession s(o);
    auto st = s.WaitExit();
    ASSERT_TRUE(st) << "still running\n" << s.Dump();
    EXPECT_TRUE(st->exited() && st->code() == 1) << Describe(*st);
    EXPECT_EQ(s.errors(), c.err);
    EXPECT_EQ(s.output(), "");
    EXPECT_EQ(ModeDifferences(s.initial_modes(), s.CurrentModes()), "");
  }
}

}  // namespace
}  // namespace codavert::e2e
