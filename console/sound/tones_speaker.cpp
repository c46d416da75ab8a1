// Tones on the PC speaker of a Linux virtual console (KIOCSOUND).
#include <linux/kd.h>
#include <sys/ioctl.h>

#include <thread>

#include "console/sound/tones.h"

namespace codavert {

namespace {

// The speaker's timer counts at this rate; its divisor sets the pitch.
constexpr long kTimerHertz = 1193180;

// Sets the speaker sounding at the divisor's pitch, or silent for 0.
bool SetSpeaker(int tty_fd, long divisor) {
  return ::ioctl(tty_fd, KIOCSOUND, divisor) == 0;
}

// The speaker: on for the duration, then off.
class SpeakerTone : public ToneOutput {
 public:
  explicit SpeakerTone(int tty_fd) : tty_fd_(tty_fd) {}
  ~SpeakerTone() override { SetSpeaker(tty_fd_, 0); }
  SpeakerTone(const SpeakerTone&) = delete;
  SpeakerTone& operator=(const SpeakerTone&) = delete;

  void Play(int hertz, std::chrono::microseconds duration) override {
    const auto deadline = clock_.Deadline(duration);
    // The divisor must fit the timer's 16 bits; other pitches are silent.
    const long divisor = hertz > 0 ? kTimerHertz / hertz : 0;
    const bool sounding = divisor > 0 && divisor < 65536 && SetSpeaker(tty_fd_, divisor);
    std::this_thread::sleep_until(deadline);
    if (sounding) SetSpeaker(tty_fd_, 0);
  }

 private:
  int tty_fd_;
  ToneClock clock_;
};

}  // namespace

std::unique_ptr<ToneOutput> OpenSpeakerTone(int tty_fd) {
  if (tty_fd < 0) return nullptr;
  // Only a virtual console answers KDGETMODE; the silent KIOCSOUND then
  // tells whether the speaker may be used.
  int mode = 0;
  if (::ioctl(tty_fd, KDGETMODE, &mode) != 0) return nullptr;
  if (!SetSpeaker(tty_fd, 0)) return nullptr;
  return std::make_unique<SpeakerTone>(tty_fd);
}

}  // namespace codavert
