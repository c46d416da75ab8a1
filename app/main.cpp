// CODAVERT: converts the 256 codes of the IBM PC character set between their
// decimal, hex, binary, EBCDIC, character, mnemonic and control-key views.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "codes/state.h"
#include "console/base/visible_text.h"
#include "console/printer/printer_ports.h"
#include "console/terminal/terminal_console.h"
#include "console/terminal/terminfo.h"
#include "core/program.h"

namespace {

constexpr const char* kUsage = "usage: codavert [--help | --version]\n";

// Prints the --help text.
void PrintHelp() {
  std::fputs(
      "codavert - the IBM PC character set in seven views\n"
      "\n"
      "usage: codavert [--help | --version]\n"
      "\n"
      "Shows one code of code page 437 at a time as decimal, hex, binary,\n"
      "EBCDIC, the character, its control mnemonic and its control key.\n"
      "Press the red letters of the menu bars; L shows the help pages.\n"
      "\n"
      "Files: ascii.val and ascii.mne, from the current directory or the\n"
      "data directory (" CODAVERT_DATADIR
      ", or $CODAVERT_DATADIR).\n"
      "Settings: CODAVERT_DATADIR, CODAVERT_PRINTER, CODAVERT_SOUND.\n",
      stdout);
}

// An environment setting, "" when unset.
std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// Writes a one-line message to standard error. The message may carry text
// from the environment (TERM) or a file, so it goes out in visible form.
void Complain(std::string_view message) {
  const auto charset =
      codavert::LocaleIsUtf8() ? codavert::VisibleCharset::kUtf8 : codavert::VisibleCharset::kAscii;
  const std::string line = "codavert: " + codavert::VisibleText(message, charset) + "\n";
  std::fputs(line.c_str(), stderr);
}

// How a run on the terminal ended.
struct Outcome {
  int status = 0;
  int signal = 0;  // the signal that ended it, raised again once the terminal is back
};

// Runs the program on the terminal; the terminal is given back before this
// returns, whatever the way out.
Outcome RunOnTerminal() {
  codavert::TerminalConsole con;
  std::string_view dir = Env("CODAVERT_DATADIR");
  con.SetDataDir(std::string(dir.empty() ? std::string_view(CODAVERT_DATADIR) : dir));
  con.SetPrinter(codavert::OpenPrinterPort(Env("CODAVERT_PRINTER")));
  codavert::State st;
  try {
    codavert::RunProgram(con, st);
  } catch (const codavert::QuitRequested&) {
  } catch (const codavert::TerminalGone&) {
    return {1, 0};
  } catch (const codavert::Terminated& e) {
    return {1, e.signal};
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      PrintHelp();
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::puts("codavert " CODAVERT_VERSION);
      return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
  }
  Outcome outcome;
  try {
    outcome = RunOnTerminal();
  } catch (const std::exception& e) {
    Complain(e.what());
    return 1;
  }
  if (outcome.signal != 0) {
    // Die of the signal, as the parent expects of a terminated program.
    std::signal(outcome.signal, SIG_DFL);
    std::raise(outcome.signal);
  }
  return outcome.status;
}
