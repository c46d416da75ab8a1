// The terminal's sound part: the terminal's bell, sent with the screen as
// it is at that moment, and tones on the output CODAVERT_SOUND chooses.
#pragma once

#include <memory>
#include <string_view>

#include "console/console.h"
#include "console/sound/tones.h"
#include "console/terminal/terminal_session.h"

namespace codavert {

class TerminalSound final : public Sound {
 public:
  // The session outlives the sound; setting is CODAVERT_SOUND's value.
  TerminalSound(TerminalSession& session, std::string_view setting, int tty_fd);
  void Beep() override;
  void Tone(int hertz, double ticks) override;

 private:
  TerminalSession& session_;
  std::unique_ptr<ToneOutput> tone_;
};

}  // namespace codavert
