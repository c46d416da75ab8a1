// The local clock.
#include "console/terminal/local_clock.h"

#include <ctime>

namespace codavert {

namespace {

// Formats the local time with a strftime pattern. The clock is read as
// the minute timer reads it: time() may run a few milliseconds behind, and
// the wake-up at a new minute would still find the old one.
std::string LocalTime(const char* format) {
  timespec real{};
  ::clock_gettime(CLOCK_REALTIME, &real);
  const std::time_t now = real.tv_sec;
  std::tm local{};
  ::localtime_r(&now, &local);
  char buf[32];
  const std::size_t n = std::strftime(buf, sizeof buf, format, &local);
  return std::string(buf, n);
}

}  // namespace

std::string LocalClock::Time() {
  return LocalTime("%H:%M:%S");
}

std::string LocalClock::Date() {
  return LocalTime("%m-%d-%Y");
}

}  // namespace codavert
