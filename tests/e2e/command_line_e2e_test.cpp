// The real program's command line: --help, --version and a query answer on
// standard output without touching the terminal; a wrong option is named on standard
// error with a pointer to --help, and the status is 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

TEST(CommandLineE2eTest, AnswersAndUsageErrorsLeaveTheTerminalAlone) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out_starts;  // the terminal's output starts with this
    std::string err;         // standard error, whole
  };
  const std::string hint = "Try 'codavert --help' for more information.\n";
  const Case cases[] = {
      {{"--version"}, 0, "codavert " CODAVERT_VERSION "\r\n", ""},
      {{"-V"}, 0, "codavert " CODAVERT_VERSION "\r\n", ""},
      {{"--help"}, 0, "Usage: codavert [OPTION]...\r\n", ""},
      {{"-h"}, 0, "Usage: codavert [OPTION]...\r\n", ""},
      {{"--bogus"}, 2, "", "codavert: unknown option '--bogus'\n" + hint},
      {{"-q"}, 2, "", "codavert: unknown option '-q'\n" + hint},
      {{"--version=2"}, 2, "", "codavert: option --version (-V) takes no value\n" + hint},
      {{"--screen=bogus"},
       2,
       "",
       "codavert: unknown screen 'bogus' (the screens: start main pages entry hex-chart "
       "binary-chart "
       "print definition help shell error file)\n" +
           hint},
      {{"--screen=main", "--format=png"},
       2,
       "",
       "codavert: unknown format 'png' (the formats: text ansi svg)\n" + hint},
      {{"--format=svg"},
       2,
       "",
       "codavert: --format needs values, --string, --table, --screen or --dump\n" + hint},
      // A value is a query: answered without the terminal too.
      {{"65"}, 0, "Decimal      65\r\n", ""},
      {{"999"},
       1,
       "",
       "codavert: no code matches '999': decimal runs 0-255, without leading zeros\n"},
      // A hostile argument is shown, not obeyed.
      {{"--\x1b]0;t\a"}, 2, "", "codavert: unknown option '--\\e]0;t\\a'\n" + hint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    LaunchOptions o;
    o.args = c.args;
    PtySession s(o);
    auto st = s.WaitExit();
    ASSERT_TRUE(st) << "still running\n" << s.Dump();
    EXPECT_TRUE(st->exited() && st->code() == c.status) << Describe(*st);
    EXPECT_EQ(s.errors(), c.err);
    if (c.out_starts.empty()) {
      EXPECT_EQ(s.output(), "");
    } else {
      EXPECT_EQ(s.output().substr(0, c.out_starts.size()), c.out_starts);
    }
    // Nothing but plain text: no mode of the terminal was touched.
    EXPECT_EQ(s.output().find('\x1b'), std::string::npos);
    EXPECT_EQ(ModeDifferences(s.initial_modes(), s.CurrentModes()), "");
  }
}

}  // namespace
}  // namespace codavert::e2e
