// The key wait on the main screen: asleep between minutes, the clock line
// still turns to the new minute as it begins, and shows the time an entry
// took at once when the entry ends; a flood of keys (a paste, a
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

// The clock line's time field for a moment in UTC (a program run with
// TZ=UTC): " 9:07 pm", "12:30 am".
std::string TimeField(std::time_t t) {
  std::tm local{};
  ::gmtime_r(&t, &local);
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d:%02d %s", hour, local.tm_min,
                local.tm_hour < 12 ? "am" : "pm");
  return buf;
}

// The clock line's field at col (kTimeCol, kDateCol) as the terminal shows
// it.
std::string ShownField(const PtySession& s, int col) {
  std::string shown;
  for (int c = col; c < col + kClockWidth; ++c) {
    const std::string glyph = s.Cell(kClockRow, c).glyph;
    shown += glyph.empty() ? " " : glyph;
  }
  return shown;
}

std::string ShownTime(const PtySession& s) {
  return ShownField(s, kTimeCol);
}

// A program whose clock (and minute timer) runs shift seconds ahead, in
// UTC.
LaunchOptions ShiftedClock(std::time_t shift) {
  LaunchOptions o;
  o.env = {{"LD_PRELOAD", SHIFTED_CLOCK},
           {"CODAVERT_TEST_CLOCK_SHIFT", std::to_string(shift)},
           {"TZ", "UTC"},
           {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
  return o;
}

TEST(KeyWaitE2eTest, IdleClockLineTurnsToTheNewMinute) {
  // The program's clock (and its minute timer) moved to five seconds before
  // a minute at the start; it waits for that minute, then a little: a
  // program that slept through the minute, or woke before its clock showed
  // it, fails.
  using namespace std::chrono_literals;
  const std::time_t start = Now();
  const std::time_t shift = start - start % 60 + 55 - start;
  const auto shown_now = [&] { return Now() + shift; };
  PtySession s(ShiftedClock(shift));
  ASSERT_EQ(StartToMainScreen(s), "");
  const std::time_t next = start - start % 60 + 60;
  if (shown_now() > next - 2) GTEST_SKIP() << "the start took too long to wait for the minute";
  const std::string before = ShownTime(s);
  EXPECT_EQ(before, TimeField(shown_now()));
  ASSERT_TRUE(s.WaitFor([&] { return ShownTime(s) != before; },
                        std::chrono::seconds(next - shown_now()) + 5s))
      << "still " << before << "\n"
      << s.Dump();
  EXPECT_EQ(ShownTime(s), TimeField(shown_now()));
  EXPECT_EQ(ClockFieldProblems(s), "");
}

TEST(KeyWaitE2eTest, AnEntryThatCrossesMidnightShowsTheNewTimeAndDateAtOnce) {
  // The program's clock (and its minute timer) moved to 23:59:53 UTC at the
  // start; an entry opened at 23:59:54 and ended at 00:00:01.
  using namespace std::chrono_literals;
  const std::time_t start = Now();
  const std::time_t shift = start - start % 86400 + 86393 - start;
  const auto shown_now = [&] { return Now() + shift; };
  PtySession s(ShiftedClock(shift));
  ASSERT_EQ(StartToMainScreen(s), "");
  const std::time_t midnight = start - start % 86400 + 86400;
  if (shown_now() > midnight - 3)
    GTEST_SKIP() << "the start took too long to open the entry in time";
  while (shown_now() < midnight - 6) s.Pump(100ms);
  EXPECT_EQ(ShownTime(s), "11:59 pm");
  const std::string day_before = ShownField(s, kDateCol);
  s.Send("d6");
  while (shown_now() < midnight + 1) s.Pump(100ms);
  s.Send("\r");
  EXPECT_TRUE(s.WaitFor([&] { return ShownTime(s) == "12:00 am"; }, 2s)) << s.Dump();
  std::tm day{};
  ::gmtime_r(&midnight, &day);
  char date[16];
  std::strftime(date, sizeof date, "%m/%d/%y", &day);
  EXPECT_EQ(ShownField(s, kDateCol), date) << "the day before: " << day_before;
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
