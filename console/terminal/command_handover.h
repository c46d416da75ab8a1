// The terminal's command runner: hands the terminal over to a command line
// run by the command interpreter and takes it back when it ends, with the
// screen model's cursor where the command's output ended.
#pragma once

#include <string_view>

#include "console/console.h"
#include "console/model/screen.h"
#include "console/terminal/input_pump.h"
#include "console/terminal/terminal_session.h"

namespace codavert {

class CommandHandover final : public CommandRunner {
 public:
  // All three outlive the runner's runs.
  CommandHandover(TerminalSession& session, InputPump& pump, Screen& screen)
      : session_(session), pump_(pump), screen_(screen) {}
  void Run(std::string_view line) override;

 private:
  // After the command: where its output ended, as the terminal reports it
  // (the bottom row when it does not), the scrolling and cursor put back
  // there, and the renderer told that the terminal shows the output.
  void TakeBackFromOutput();

  TerminalSession& session_;
  InputPump& pump_;
  Screen& screen_;
};

}  // namespace codavert
