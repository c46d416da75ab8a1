// Tones: how the console plays a tone of a frequency and duration. The way
// out (ALSA's default PCM, the PC speaker of a virtual console, the terminal
// bell, or silence) is chosen once, at the first tone, from the
// CODAVERT_SOUND setting and what the machine offers then.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace codavert {

// Plays tones. Play returns when the duration has passed by the clock, never
// much later, whatever the device does; it never throws and never prints.
class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  virtual void Play(int hertz, std::chrono::microseconds duration) = 0;
};

// The schedule of a run of tones. A tone that follows the one before it
// within a few milliseconds starts at that one's deadline instead of now, so
// the moments lost to waking up do not add up over a run of tones: the
// error box's sixteen tones take their 1.3 s however busy the machine is.
class ToneClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // The deadline of a tone of the given duration that starts now.
  TimePoint Deadline(std::chrono::microseconds duration);

 private:
  std::optional<TimePoint> last_;
};

// Rings the terminal's bell: the terminal console sends it, with the rest
// of what it writes to the terminal.
using BellRinger = std::function<void()>;

// The tone output a CODAVERT_SOUND value asks for: "off", "bell", "alsa",
// "speaker", or "auto" (also the empty or an unknown value): ALSA unless the
// session runs over SSH, else the speaker of a virtual console, else the
// bell. A device that was named but cannot be used gives silence. tty_fd is
// the terminal (for the speaker), ring its bell. Nothing is opened or loaded
// until the first tone: a program that never sounds one never pays for it.
std::unique_ptr<ToneOutput> OpenToneOutput(std::string_view setting, int tty_fd, BellRinger ring);

// The outputs OpenToneOutput chooses from.

// Silence: only the tone's time passes.
std::unique_ptr<ToneOutput> MakeSilentTone();
// The terminal bell, rung at the first tone of every pair.
std::unique_ptr<ToneOutput> MakeBellTone(BellRinger ring);
// ALSA's default PCM; null when libasound cannot be loaded or the PCM
// cannot be opened.
std::unique_ptr<ToneOutput> OpenAlsaTone();
// The PC speaker of the Linux virtual console on tty_fd; null when tty_fd is
// no virtual console or the speaker does not answer.
std::unique_ptr<ToneOutput> OpenSpeakerTone(int tty_fd);

}  // namespace codavert
