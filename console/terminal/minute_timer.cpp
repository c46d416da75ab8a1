// The minute timer on Linux's timerfd.
#include "console/terminal/minute_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace codavert {

namespace {

// The clock now and how far it lies into its local minute.
struct LocalNow {
  timespec real{};
  int second_of_minute = 0;
};

LocalNow ReadLocalNow() {
  LocalNow now;
  ::clock_gettime(CLOCK_REALTIME, &now.real);
  std::tm local{};
  const std::time_t seconds = now.real.tv_sec;
  if (::localtime_r(&seconds, &local) != nullptr) now.second_of_minute = local.tm_sec;
  return now;
}

}  // namespace

// Counted in local seconds: a zone whose offset is not whole minutes still
// turns its minutes when its clock shows :00.
std::time_t NextMinuteBoundary(std::time_t now, int second_of_minute) {
  const int into = std::clamp(second_of_minute, 0, 59);
  return now - into + 60;
}

MinuteTimer::MinuteTimer() : fd_(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {}

MinuteTimer::~MinuteTimer() {
  if (fd_ >= 0) ::close(fd_);
}

void MinuteTimer::Arm() {
  if (fd_ < 0) return;
  const LocalNow now = ReadLocalNow();
  itimerspec when{};
  when.it_value.tv_sec = NextMinuteBoundary(now.real.tv_sec, now.second_of_minute);
  // Cancel-on-set: a clock that is set (forwards or backwards) ends the
  // wait at once, and the next Arm counts from the new time.
  ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
}

void MinuteTimer::Acknowledge() {
  if (fd_ < 0) return;
  // An expiry count, or ECANCELED when the clock was set; either way the
  // descriptor is quiet until the next Arm.
  std::uint64_t expiries = 0;
  [[maybe_unused]] const ssize_t n = ::read(fd_, &expiries, sizeof expiries);
}

int MinuteTimer::MsToNextMinute() {
  const LocalNow now = ReadLocalNow();
  const std::time_t boundary = NextMinuteBoundary(now.real.tv_sec, now.second_of_minute);
  const auto ms = (boundary - now.real.tv_sec) * 1000 - now.real.tv_nsec / 1000000;
  return static_cast<int>(std::max<long>(1, static_cast<long>(ms)));
}

}  // namespace codavert
