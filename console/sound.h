// Tones: how the console plays a tone of a frequency and duration, chosen
// once at start-up by the CODAVERT_SOUND setting.
#pragma once

#include <chrono>
#include <memory>
#include <string_view>

namespace codavert {

// Plays tones; Play returns when the duration has passed by the clock.
class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  virtual void Play(int hertz, std::chrono::microseconds duration) = 0;
};

// The tone output a CODAVERT_SOUND value asks for; tty_fd is the terminal
// (for the bell).
std::unique_ptr<ToneOutput> OpenToneOutput(std::string_view setting, int tty_fd);

}  // namespace codavert
