// The idle key wait's timer: the clock line shows minutes, so a wait for a
// key needs to wake only when the local time reaches its next minute, or
// when the system clock is set (which may change the minute shown at once).
#pragma once

#include <ctime>

namespace codavert {

// The time (seconds since the epoch) at which the next local minute
// begins, for a moment now that lies second_of_minute seconds into its
// local minute (0..60, as localtime gives it). Always later than now.
std::time_t NextMinuteBoundary(std::time_t now, int second_of_minute);

// A timer that fires at the next local minute and also when the system
// clock is set (a CLOCK_REALTIME timerfd with cancel-on-set). One file
// descriptor, for the same poll that waits for keys and signals.
class MinuteTimer {
 public:
  // Without a timerfd (ok() false) the wait falls back to a timeout.
  MinuteTimer();
  ~MinuteTimer();
  MinuteTimer(const MinuteTimer&) = delete;
  MinuteTimer& operator=(const MinuteTimer&) = delete;

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Arms the timer for the next local minute from the clock now.
  void Arm();
  // Takes the timer's expiry or the clock-set report after a poll saw the
  // descriptor readable.
  void Acknowledge();
  // Milliseconds to the next local minute, for a wait without the timer.
  static int MsToNextMinute();

 private:
  int fd_ = -1;
};

}  // namespace codavert
