// The key wait on the main screen: asleep between minutes, the clock line
// still turns to the new minute as it begins; a flood of keys (a paste, a
// held key) is not drawn again for every key while more keys wait, yet the
// last screen is complete and right.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

// The wall clock's second now (time() may lag behind it by a tick).
std::time_t Now() {
  timespec real{};
  ::clock_gettime(CLOCK_REALTIME, &real);
  return real.tv_sec;
}

// The clock line's time field for a moment: " 9:07 pm", "12:30 am".
std::string TimeField(std::time_t t) {
  std::tm local{};
  ::localtime_r(&t, &local);
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d:%02d %s", hour, local.tm_min,
                local.tm_hour < 12 ? "am" : "pm");
  return buf;
}

// The time field as the terminal shows it.
std::string ShownTime(const PtySession& s) {
  std::string shown;
  for (int col = kTimeCol; col < kTimeCol + kClockWidth; ++col) {
    const std::string glyph = s.Cell(kClockRow, col).glyph;
    shown += glyph.empty() ? " " : glyph;
  }
  return shown;
}

TEST(KeyWaitE2eTest, IdleClockLineTurnsToTheNewMinute) {
  PtySession s;
  ASSERT_EQ(StartToMainScreen(s), "");
  // Waits for the next minute (at most one), then a little: a program that
  // slept through the minute, or woke before its clock showed it, fails.
  const std::time_t now = Now();
  const std::time_t next = now - now % 60 + 60;
  const std::string before = ShownTime(s);
  ASSERT_TRUE(s.WaitFor([&] { return ShownTime(s) != before; },
                        std::chrono::seconds(next - now) + std::chrono::seconds(5)))
      << "still " << before << "\n"
      << s.Dump();
  EXPECT_EQ(ShownTime(s), TimeField(Now()));
  EXPECT_EQ(ClockFieldProblems(s), "");
}

TEST(KeyWaitE2eTest, KeysThatArriveTogetherShareFramesAndTheLastIsComplete) {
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
