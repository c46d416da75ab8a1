// Tone outputs: the choice at the first tone, silence and the terminal bell.
#include "console/sound/tones.h"

#include <string>
#include <thread>
#include <utility>

#include "console/base/environment.h"

namespace codavert {

namespace {

// Silence: the tone's time passes and nothing sounds.
class SilentTone : public ToneOutput {
 public:
  void Play(int, std::chrono::microseconds duration) override {
    std::this_thread::sleep_until(clock_.Deadline(duration));
  }

 private:
  ToneClock clock_;
};

// The terminal bell: one ring for each pair of tones, since a bell per tone
// would be a rattle rather than a warning.
class BellTone : public ToneOutput {
 public:
  explicit BellTone(BellRinger ring) : ring_(std::move(ring)) {}
  void Play(int, std::chrono::microseconds duration) override {
    const auto deadline = clock_.Deadline(duration);
    if (tones_++ % 2 == 0) ring_();
    std::this_thread::sleep_until(deadline);
  }

 private:
  BellRinger ring_;
  unsigned long tones_ = 0;
  ToneClock clock_;
};

// True when the session comes in over SSH, where the sound card belongs to
// the server and not to the user.
bool OverSsh() {
  return !EnvSetting("SSH_CONNECTION").empty() || !EnvSetting("SSH_TTY").empty();
}

// How late a tone may start and still count as following the one before.
constexpr std::chrono::milliseconds kBackToBack{25};

}  // namespace

ToneClock::TimePoint ToneClock::Deadline(std::chrono::microseconds duration) {
  const auto now = std::chrono::steady_clock::now();
  const bool follows = last_ && now <= *last_ + kBackToBack;
  const TimePoint deadline = (follows ? *last_ : now) + duration;
  last_ = deadline;
  return deadline;
}

std::unique_ptr<ToneOutput> MakeSilentTone() {
  return std::make_unique<SilentTone>();
}

std::unique_ptr<ToneOutput> MakeBellTone(BellRinger ring) {
  return std::make_unique<BellTone>(std::move(ring));
}

namespace {

// The output a setting asks for, opened now.
std::unique_ptr<ToneOutput> ChooseToneOutput(std::string_view setting, int tty_fd,
                                             const BellRinger& ring) {
  if (setting == "off") return MakeSilentTone();
  if (setting == "bell") return MakeBellTone(ring);
  if (setting == "alsa") {
    if (auto alsa = OpenAlsaTone()) return alsa;
    return MakeSilentTone();
  }
  if (setting == "speaker") {
    if (auto speaker = OpenSpeakerTone(tty_fd)) return speaker;
    return MakeSilentTone();
  }
  if (!OverSsh()) {
    if (auto alsa = OpenAlsaTone()) return alsa;
  }
  if (auto speaker = OpenSpeakerTone(tty_fd)) return speaker;
  return MakeBellTone(ring);
}

// Chooses and opens the output at the first tone: opening ALSA's default
// PCM loads libasound and reads the whole ALSA configuration, which a run
// without tones should not wait for.
class FirstToneChooses : public ToneOutput {
 public:
  FirstToneChooses(std::string_view setting, int tty_fd, BellRinger ring)
      : setting_(setting), tty_fd_(tty_fd), ring_(std::move(ring)) {}
  void Play(int hertz, std::chrono::microseconds duration) override {
    if (!chosen_) chosen_ = ChooseToneOutput(setting_, tty_fd_, ring_);
    chosen_->Play(hertz, duration);
  }

 private:
  std::string setting_;
  int tty_fd_;
  BellRinger ring_;
  std::unique_ptr<ToneOutput> chosen_;
};

}  // namespace

std::unique_ptr<ToneOutput> OpenToneOutput(std::string_view setting, int tty_fd, BellRinger ring) {
  return std::make_unique<FirstToneChooses>(setting, tty_fd, std::move(ring));
}

}  // namespace codavert
