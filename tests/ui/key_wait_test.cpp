// The key waits: each reads until its key comes, and every read may wait
// (so the loop sleeps on the terminal instead of spinning).
#include "ui/key_wait.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/scripted_console.h"

namespace codavert {
namespace {

TEST(KeyWaitTest, EachWaitReadsUntilItsKeyAndEveryReadMayWait) {
  const std::string esc(key::kEsc);
  struct Case {
    const char* name;
    // The wait, and the key it returns.
    std::function<std::string(Console&, Session&)> wait;
    std::vector<std::string> keys;
    int reads;
  } cases[] = {
      {"WaitForKey",
       [](Console& c, Session& s) { return WaitForKey(c, s); },
       {"", "", "x", "y"},
       3},
      {"WaitForEsc",
       [](Console& c, Session& s) {
         WaitForEsc(c, s);
         return std::string(key::kEsc);
       },
       {"", "x", "", esc, "y"},
       4},
      {"ClockKeyWait",
       [](Console& c, Session& s) { return ClockKeyWait(c, s); },
       {"", "", "", "z", "y"},
       4},
  };
  for (const Case& c : cases) {
    ScriptedConsole con;
    Session st;
    for (const std::string& k : c.keys) con.Key(k);
    const std::string key = c.wait(con, st);
    EXPECT_EQ(con.key_reads, c.reads) << c.name;
    EXPECT_EQ(con.key_polls, 0) << c.name;
    EXPECT_EQ(key, c.keys[c.reads - 1]) << c.name;
  }
}

}  // namespace
}  // namespace codavert
