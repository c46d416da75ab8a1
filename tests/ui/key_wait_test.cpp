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
    std::function<void(Console&, State&)> wait;
    std::vector<std::string> keys;
    int reads;
  } cases[] = {
      {"WaitForKey", [](Console& c, State& s) { WaitForKey(c, s); }, {"", "", "x", "y"}, 3},
      {"WaitForEsc", [](Console& c, State& s) { WaitForEsc(c, s); }, {"", "x", "", esc, "y"}, 4},
      {"ClockKeyWait", [](Console& c, State& s) { ClockKeyWait(c, s); }, {"", "", "", "z", "y"}, 4},
  };
  for (const Case& c : cases) {
    ScriptedConsole con;
    State st;
    for (const std::string& k : c.keys) con.Key(k);
    c.wait(con, st);
    EXPECT_EQ(con.key_reads, c.reads) << c.name;
    EXPECT_EQ(con.key_polls, 0) << c.name;
    EXPECT_EQ(st.last_key, c.keys[c.reads - 1]) << c.name;
  }
}

}  // namespace
}  // namespace codavert
