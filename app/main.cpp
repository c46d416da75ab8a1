// CODAVERT: converts the 256 codes of the IBM PC character set between their
// decimal, hex, binary, EBCDIC, character, mnemonic and control-key views.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "console/terminal_console.h"
#include "core/program.h"
#include "core/state.h"

namespace {

constexpr const char* kUsage = "usage: codavert [--help | --version]\n";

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
      "data directory (" CODAVERT_DATADIR ", or $CODAVERT_DATADIR).\n"
      "Settings: CODAVERT_DATADIR, CODAVERT_PRINTER, CODAVERT_SOUND.\n",
      stdout);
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
  try {
    codavert::TerminalConsole con;
    const char* dir = std::getenv("CODAVERT_DATADIR");
    con.SetDataDir(dir != nullptr && *dir != '\0' ? dir : CODAVERT_DATADIR);
    codavert::State st;
    try {
      codavert::RunProgram(con, st);
    } catch (const codavert::QuitRequested&) {
    } catch (const codavert::TerminalGone&) {
      return 1;
    }
    return 0;
  } catch (const codavert::TerminalUnavailable& e) {
    std::fprintf(stderr, "codavert: %s\n", e.what());
    return 1;
  }
}
