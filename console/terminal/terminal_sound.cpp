// The terminal's sound part.
#include "console/terminal/terminal_sound.h"

#include <chrono>
#include <cstdint>

#include "console/terminal/renderer.h"

namespace codavert {

namespace {

// Clock ticks a second, the unit of a tone's length.
constexpr double kTicksPerSecond = 18.2;

}  // namespace

TerminalSound::TerminalSound(TerminalSession& session, std::string_view setting, int tty_fd)
    : session_(session),
      tone_(OpenToneOutput(setting, tty_fd, [this] { session_.Flush(kBell); })) {}

void TerminalSound::Beep() {
  session_.Flush(kBell);
}

void TerminalSound::Tone(int hertz, double ticks) {
  // The screen goes out before the tone holds the program up.
  session_.Flush();
  if (tone_ && ticks > 0) {
    const auto us = static_cast<std::int64_t>(ticks / kTicksPerSecond * 1e6);
    tone_->Play(hertz, std::chrono::microseconds(us));
  }
  session_.HandleSignals();
}

}  // namespace codavert
