// The local clock.
#include "console/terminal/local_clock.h"

namespace codavert {

namespace {

// The local time formatted with a strftime pattern.
std::string Formatted(const std::tm& local, const char* format) {
  char buf[32];
  const std::size_t n = std::strftime(buf, sizeof buf, format, &local);
  return std::string(buf, n);
}

}  // namespace

// The clock is read as the minute timer reads it: time() may run a few
// milliseconds behind, and the wake-up at a new minute would still find the
// old one.
void LocalClock::Read() {
  timespec real{};
  ::clock_gettime(CLOCK_REALTIME, &real);
  if (real.tv_sec == second_) return;
  second_ = real.tv_sec;
  std::tm local{};
  ::localtime_r(&second_, &local);
  time_ = Formatted(local, "%H:%M:%S");
  date_ = Formatted(local, "%m-%d-%Y");
}

std::string LocalClock::Time() {
  Read();
  return time_;
}

std::string LocalClock::Date() {
  Read();
  return date_;
}

}  // namespace codavert
