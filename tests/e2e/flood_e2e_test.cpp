// A flood of keys (a paste, a held key): the screen is not drawn again for
// every key while more keys wait, yet the last screen is complete and right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

TEST(FloodE2eTest, KeysThatArriveTogetherShareFramesAndTheLastIsComplete) {
  constexpr int kKeys = 3000;
  PtySession s;
  ASSERT_EQ(StartToMainScreen(s), "");
  s.TakeBytes();
  s.Send(std::string(kKeys, 'n'));
  std::vector<std::string> keys{" "};
  keys.insert(keys.end(), kKeys, "n");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen(keys)), "");
  s.WaitQuiet();
  // A frame for every key would be some fifty bytes a key; frames that wait
  // for the keys behind them are a few for the whole flood.
  EXPECT_LT(s.TakeBytes(), 10u * kKeys);
}

}  // namespace
}  // namespace codavert::e2e
