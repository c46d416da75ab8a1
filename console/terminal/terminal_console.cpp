// The terminal console: the session and the parts put together.
#include "console/terminal/terminal_console.h"

#include <unistd.h>

#include "console/base/locale_text.h"
#include "console/terminal/command_handover.h"
#include "console/terminal/input_pump.h"
#include "console/terminal/local_clock.h"
#include "console/terminal/locale_codeset.h"
#include "console/terminal/terminal_keyboard.h"
#include "console/terminal/terminal_sound.h"

namespace codavert {

namespace {

// Checks that fds are a terminal we can draw on; returns its terminfo
// entry, with the output encoding the locale asks for.
TerminalEntry CheckTerminal(TerminalFds fds, const TerminalSettings& settings) {
  if (::isatty(fds.in) == 0 || ::isatty(fds.out) == 0) {
    throw TerminalUnavailable("standard input and output must be a terminal");
  }
  TerminalEntry entry = LoadTerminalEntry(
      settings.term, {.colorterm = settings.colorterm, .no_color = settings.no_color});
  entry.caps.utf8 = IsUtf8Codeset(settings.codeset);
  entry.caps.high_characters = InputCodeset(settings.codeset).HighCharacters();
  return entry;
}

}  // namespace

TerminalConsole::TerminalConsole()
    : TerminalConsole({.in = STDIN_FILENO, .out = STDOUT_FILENO}, ReadTerminalSettings()) {}

TerminalConsole::TerminalConsole(TerminalFds fds, const TerminalSettings& settings) {
  const TerminalEntry entry = CheckTerminal(fds, settings);
  session_ = std::make_unique<TerminalSession>(fds, entry.caps, settings.mouse, screen());
  pump_ = std::make_unique<InputPump>(fds.in, *session_, entry.keys, settings.codeset,
                                      settings.esc_wait_ms);
  SetKeyboard(std::make_unique<TerminalKeyboard>(*session_, *pump_));
  SetClock(std::make_unique<LocalClock>());
  SetSound(std::make_unique<TerminalSound>(*session_, settings.sound, fds.out));
  SetCommandRunner(
      std::make_unique<CommandHandover>(*session_, *pump_, screen(), settings.codeset));
  // Asks what the terminal's keyboard can do; the first frame (the start
  // screen) clears the terminal.
  session_->AskTerminal();
  session_->ModesOn();
}

TerminalConsole::~TerminalConsole() {
  session_->LeaveAtEnd();
}

}  // namespace codavert
