// The reference screens in the real program on a pseudo-terminal: a
// mnemonic looked up in the shipped definitions file and a help page, as the
// terminal shows them, agree with what the program draws on the scripted
// console after the same keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

TEST(ReferenceE2eTest, DefinitionLookupAndHelpPageShowAsDrawn) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string marker;  // text on the screen once it is up
    int marker_row;
  };
  const Case cases[] = {
      // F, then S and L F Enter: the definition of LF from the list.
      {"definition of LF", {"F", "S", "l", "f", "\r"}, "LF", 4},
      // F then U at code 0: the current code's own mnemonic.
      {"definition of NUL", {"f", "u"}, "NUL", 4},
      // L, then N twice: the third help page.
      {"help page 3", {"L", "N", "n"}, "Page 3 of 6", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s;
    ASSERT_EQ(StartToMainScreen(s), "");
    for (const auto& k : c.keys) s.Send(k);
    EXPECT_TRUE(s.WaitFor([&] {
      return s.RowText(c.marker_row).find(c.marker) != std::string::npos;
    })) << s.Dump();
    std::vector<std::string> keys = {" "};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    // Only the help and definition screens are compared: the clock line lies
    // under their frame.
    EXPECT_EQ(WaitForScreen(s, ScriptedScreen(keys), Compare{.skip_clock = false}), "");
    // Esc goes back to the main screen.
    s.Send("\x1b");
    keys.push_back("\x1b");
    EXPECT_EQ(WaitForScreen(s, ScriptedScreen(keys)), "");
  }
}

}  // namespace
}  // namespace codavert::e2e
