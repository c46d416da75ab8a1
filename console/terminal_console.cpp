// Placeholder until the terminal console is written.
#include "console/terminal_console.h"
namespace codavert {
// The default constructor throws TerminalUnavailable every time, so a caller gets that exception
// and no object; the empty Impl and the fixed answers below just give the declared members their
// definitions.
struct TerminalConsole::Impl {};
TerminalConsole::TerminalConsole() { throw TerminalUnavailable("not built yet"); }
TerminalConsole::~TerminalConsole() = default;
std::string TerminalConsole::ReadKey() { return ""; }
void TerminalConsole::Beep() {}
void TerminalConsole::Tone(int, double) {}
std::string TerminalConsole::ClockTime() { return "00:00:00"; }
std::string TerminalConsole::ClockDate() { return "01-01-2000"; }
void TerminalConsole::RunCommand(std::string_view) { throw ConsoleError(err::kNoInterpreter); }
}  // namespace codavert
