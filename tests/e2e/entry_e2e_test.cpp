// The entry commands in the real program on a pseudo-terminal: a decimal
// value typed on the keyboard and a character typed as UTF-8 select their
// codes, and the screen agrees with what the program draws on the scripted
// console after the same keys.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

// Row 20 of the main screen showing the seven views given.
std::string PanelRow(std::initializer_list<std::string_view> views) {
  std::string row;
  for (std::string_view v : views) {
    row += "║ ";
    row += v;
    row += "▄ ";
  }
  return row + "║▒▒";
}

TEST(EntryE2eTest, TypedValuesSelectTheirCodes) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;  // bytes sent from the keyboard, one key each
    std::vector<std::string> keys;   // the same keys as the program reads them
    std::string row;                 // row 20 afterwards
  };
  const Case cases[] = {
      {"D 6 5 Enter",
       {"D", "6", "5", "\r"},
       {"D", "6", "5", "\r"},
       PanelRow({"   65  ", "   41  ", " 01000001 ", "   C1   ", "  A  ", "      ", "  A   "})},
      {"C then é",
       {"C", "\xc3\xa9"},
       {"C", "\x82"},
       PanelRow({"  130  ", "   82  ", " 10000010 ", "   51   ", "  é  ", "      ", "Alt130"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s;
    ASSERT_EQ(StartToMainScreen(s), "");
    for (const auto& k : c.typed) s.Send(k);
    EXPECT_TRUE(s.WaitFor([&] { return s.RowText(20) == c.row; })) << s.Dump();
    std::vector<std::string> keys = {" "};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    EXPECT_EQ(WaitForScreen(s, ScriptedScreen(keys)), "");
    EXPECT_FALSE(s.CursorVisible()) << s.Dump();
  }
}

}  // namespace
}  // namespace codavert::e2e
