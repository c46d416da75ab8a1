// Tones through ALSA's default PCM: libasound loaded at the first tone, a
// sine with short fades, fed to the device without blocking and paced by the
// clock, so a slow, busy or failing device can never hold the program up.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>
#include <thread>
#include <vector>

#include "console/base/shared_library.h"
#include "console/sound/tones.h"

namespace codavert {

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kRate = 48000;
// The device's buffer; longer than the program's tones, so a tone is
// usually handed over in one write.
constexpr unsigned kLatencyMicroseconds = 100000;
constexpr double kAmplitude = 0.25 * 32767;
// Fade in and out, so the joins between tones don't click.
constexpr double kFadeSeconds = 0.005;
// Silence put before a tone on an idle device, so the buffer still holds
// sound when the next tone's samples arrive at the deadline.
constexpr double kLeadSeconds = 0.02;

// The functions of libasound the tones call, one table for their pointers
// and for binding them; and the maths the samples are made with, from the C
// maths library that libasound links (a library's symbols are looked up in
// the libraries it needs as well), so the program need not load libm at
// every start for the tones alone.
// clang-format off
#define CODAVERT_ALSA_FUNCTIONS(X) \
  X(snd_lib_error_set_handler) X(snd_pcm_close) X(snd_pcm_hw_params_current) \
  X(snd_pcm_hw_params_free) X(snd_pcm_hw_params_get_rate) X(snd_pcm_hw_params_malloc) \
  X(snd_pcm_open) X(snd_pcm_recover) X(snd_pcm_set_params) X(snd_pcm_start) \
  X(snd_pcm_state) X(snd_pcm_wait) X(snd_pcm_writei) \
  X(sin) X(cos) X(lround)
// clang-format on

CODAVERT_LIBRARY_TABLE(AlsaLibrary, CODAVERT_ALSA_FUNCTIONS);

// libasound, loaded at the first call; null when it is missing or lacks a
// function, which makes the tones silent.
const AlsaLibrary* Alsa() {
  return LoadOnce<AlsaLibrary>(CODAVERT_ALSA_SONAME);
}

// ALSA reports its troubles on standard error, which is the user's screen;
// the program goes on silently instead.
void DiscardAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Closes a PCM handle (there is one only once libasound is loaded).
struct PcmCloser {
  void operator()(snd_pcm_t* pcm) const { Alsa()->snd_pcm_close(pcm); }
};
using PcmHandle = std::unique_ptr<snd_pcm_t, PcmCloser>;

// Frees a hardware parameter set (as above).
struct HwParamsFree {
  void operator()(snd_pcm_hw_params_t* params) const { Alsa()->snd_pcm_hw_params_free(params); }
};

// The rise of a fade at x in 0..1 (a raised cosine).
double Rise(const AlsaLibrary& alsa, double x) {
  return 0.5 - 0.5 * alsa.cos(std::numbers::pi * x);
}

class AlsaTone : public ToneOutput {
 public:
  AlsaTone(const AlsaLibrary& alsa, PcmHandle pcm, unsigned rate)
      : alsa_(alsa), pcm_(std::move(pcm)), rate_(rate) {}

  void Play(int hertz, std::chrono::microseconds duration) override {
    const auto deadline = clock_.Deadline(duration);
    if (pcm_) {
      try {
        Compose(hertz, duration);
        Feed(deadline);
      } catch (const std::bad_alloc&) {
        // No room for the samples: this tone is silent.
      }
    }
    std::this_thread::sleep_until(deadline);
  }

 private:
  // Fills samples_ with the tone, after a lead of silence when the device
  // has gone idle.
  void Compose(int hertz, std::chrono::microseconds duration) {
    samples_.clear();
    const snd_pcm_state_t state = alsa_.snd_pcm_state(pcm_.get());
    if (state != SND_PCM_STATE_RUNNING) {
      samples_.assign(static_cast<std::size_t>(alsa_.lround(kLeadSeconds * rate_)), 0);
    }
    const double rate = rate_;
    const long frames =
        std::max(0L, alsa_.lround(static_cast<double>(duration.count()) * rate / 1e6));
    const double fade = std::min(kFadeSeconds * rate, static_cast<double>(frames) / 2);
    // Pitches the device cannot carry are played as silence of their length.
    const bool audible = hertz > 0 && hertz < static_cast<int>(rate_ / 2);
    const double step = 2 * std::numbers::pi * hertz / rate;
    samples_.reserve(samples_.size() + static_cast<std::size_t>(frames));
    for (long k = 0; k < frames; ++k) {
      double level = 0;
      if (audible) {
        const double from_start = static_cast<double>(k);
        const double to_end = static_cast<double>(frames - k);
        double envelope = 1;
        if (from_start < fade) envelope = Rise(alsa_, from_start / fade);
        if (to_end < fade) envelope = std::min(envelope, Rise(alsa_, to_end / fade));
        level = kAmplitude * envelope * alsa_.sin(step * from_start);
      }
      samples_.push_back(static_cast<std::int16_t>(alsa_.lround(level)));
    }
  }

  // Hands samples_ to the device until all are taken or the deadline comes;
  // whatever is left then is dropped. A device that fails for good is
  // closed, and the tones after it are silent.
  void Feed(Clock::time_point deadline) {
    snd_pcm_t* pcm = pcm_.get();
    std::size_t done = 0;
    while (done < samples_.size()) {
      const auto now = Clock::now();
      if (now >= deadline) return;
      const snd_pcm_sframes_t r =
          alsa_.snd_pcm_writei(pcm, samples_.data() + done, samples_.size() - done);
      int problem = 0;
      if (r > 0) {
        done += static_cast<std::size_t>(r);
        if (alsa_.snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED) problem = alsa_.snd_pcm_start(pcm);
      } else if (r == 0 || r == -EAGAIN) {
        // Full: wait for room, never past the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        problem = alsa_.snd_pcm_wait(pcm, static_cast<int>(left.count()));
        if (problem > 0) problem = 0;
      } else {
        problem = static_cast<int>(r);
      }
      if (problem < 0 && alsa_.snd_pcm_recover(pcm, problem, 1) < 0) {
        pcm_.reset();
        return;
      }
    }
  }

  const AlsaLibrary& alsa_;
  PcmHandle pcm_;
  unsigned rate_;
  ToneClock clock_;
  std::vector<std::int16_t> samples_;
};

}  // namespace

std::unique_ptr<ToneOutput> OpenAlsaTone() {
  const AlsaLibrary* const loaded = Alsa();
  if (loaded == nullptr) return nullptr;
  const AlsaLibrary& alsa = *loaded;
  alsa.snd_lib_error_set_handler(DiscardAlsaMessage);
  snd_pcm_t* raw = nullptr;
  // Non-blocking, so a busy device fails at once instead of waiting.
  if (alsa.snd_pcm_open(&raw, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
    return nullptr;
  PcmHandle pcm(raw);
  if (alsa.snd_pcm_set_params(raw, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                              kLatencyMicroseconds) < 0) {
    return nullptr;
  }
  unsigned rate = kRate;
  snd_pcm_hw_params_t* params = nullptr;
  if (alsa.snd_pcm_hw_params_malloc(&params) == 0) {
    std::unique_ptr<snd_pcm_hw_params_t, HwParamsFree> owned(params);
    int dir = 0;
    if (alsa.snd_pcm_hw_params_current(raw, params) == 0)
      alsa.snd_pcm_hw_params_get_rate(params, &rate, &dir);
  }
  if (rate == 0) return nullptr;
  return std::make_unique<AlsaTone>(alsa, std::move(pcm), rate);
}

}  // namespace codavert
