// The terminal's command runner: hands the terminal over to a command line
// run by the command interpreter and takes it back when it ends, with the
// screen model's cursor where the command's output ended.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/model/screen.h"
#include "console/terminal/input_pump.h"
#include "console/terminal/terminal_session.h"

namespace codavert {

class CommandHandover final : public CommandRunner {
 public:
  // All three outlive the runner's runs. A line goes to the interpreter in
  // codeset, the locale's (iconv's names).
  CommandHandover(TerminalSession& session, InputPump& pump, Screen& screen, std::string codeset)
      : session_(session), pump_(pump), screen_(screen), codeset_(std::move(codeset)) {}
  void Run(std::string_view line) override;
  // The name read in the locale's character set.
  std::string NameAsUtf8(std::string_view name) override;

 private:
  // After the command: where its output ended, as the terminal reports it
  // (the bottom row when it does not), the scrolling and cursor put back
  // there, and the renderer told that the terminal shows the output.
  void TakeBackFromOutput();

  TerminalSession& session_;
  InputPump& pump_;
  Screen& screen_;
  std::string codeset_;
};

}  // namespace codavert
