// The terminal's keyboard part: a key read on the terminal, which first
// sends the screen as the program has drawn it (unless more keys wait),
// then waits for input as long as the read asks.
#pragma once

#include "console/console.h"
#include "console/terminal/input_pump.h"
#include "console/terminal/terminal_session.h"

namespace codavert {

class TerminalKeyboard final : public Keyboard {
 public:
  // Both outlive the keyboard's reads.
  TerminalKeyboard(TerminalSession& session, InputPump& pump) : session_(session), pump_(pump) {}
  Input ReadInput(KeyWait wait) override;
  void UseCodePage(const PcPage& page) override { pump_.UseCodePage(page); }

 private:
  TerminalSession& session_;
  InputPump& pump_;
};

}  // namespace codavert
