// Tone outputs.
#include "console/sound.h"

#include <thread>

namespace codavert {

namespace {

// Silence: the tone's time passes and nothing sounds.
class SilentTone : public ToneOutput {
 public:
  void Play(int, std::chrono::microseconds duration) override {
    std::this_thread::sleep_for(duration);
  }
};

}  // namespace

std::unique_ptr<ToneOutput> OpenToneOutput(std::string_view, int) {
  return std::make_unique<SilentTone>();
}

}  // namespace codavert
