// The idle key wait's deadline: the next local minute, for moments just
// before, at and after a minute's start, in a zone whose offset is not whole
// minutes, in a leap second, and after the clock has been set back; and the
// timer armed for it stays quiet until then.
#include "console/terminal/minute_timer.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <ctime>

namespace codavert {
namespace {

// 2026-01-01 12:00:00 UTC, the start of a minute.
constexpr std::time_t kNoon = 1767268800;

TEST(MinuteTimerTest, DeadlineIsTheNextLocalMinute) {
  struct Case {
    const char* name;
    std::time_t now;
    int second_of_minute;
    std::time_t want;
  } cases[] = {
      {"a second before the minute", kNoon - 1, 59, kNoon},
      {"at the minute's start", kNoon, 0, kNoon + 60},
      {"a second after", kNoon + 1, 1, kNoon + 60},
      {"half way", kNoon + 30, 30, kNoon + 60},
      // A zone 30 s off whole minutes: its minutes turn at :30 UTC.
      {"zone 30 s off, before its minute", kNoon + 29, 59, kNoon + 30},
      {"zone 30 s off, at its minute", kNoon + 30, 0, kNoon + 90},
      // A leap second (second 60) still waits a little, never not at all.
      {"leap second", kNoon - 1, 60, kNoon},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextMinuteBoundary(c.now, c.second_of_minute), c.want) << c.name;
  }
}

TEST(MinuteTimerTest, ClockSetBackwardsGivesAnEarlierDeadline) {
  // Armed at 12:00:30 for 12:01:00; then the clock is set back to 11:58:10.
  const std::time_t armed = NextMinuteBoundary(kNoon + 30, 30);
  ASSERT_EQ(armed, kNoon + 60);
  const std::time_t set_back = kNoon - 110;
  const std::time_t again = NextMinuteBoundary(set_back, 10);
  // The wait that the setting ended counts afresh: 11:59:00, 50 s away, not
  // the 3 min 50 s to the old deadline.
  EXPECT_EQ(again, kNoon - 60);
  EXPECT_EQ(again - set_back, 50);
}

TEST(MinuteTimerTest, ArmedTimerWaitsForTheMinute) {
  MinuteTimer timer;
  ASSERT_TRUE(timer.ok());
  const int ms = MinuteTimer::MsToNextMinute();
  EXPECT_GE(ms, 1);
  EXPECT_LE(ms, 60000);
  if (ms < 200) GTEST_SKIP() << "too close to a minute's start";
  timer.Arm();
  pollfd p{timer.fd(), POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 50), 0);
}

}  // namespace
}  // namespace codavert
