// Running a command line with the system's command interpreter in a child
// process: /bin/sh -c for a line, the user's interactive shell for an empty
// line. The child reports the directory it ends in over an inherited pipe
// (an EXIT trap), and the program makes that directory its own, so that a
// cd holds for the program and for later commands.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/base/end_watch.h"

namespace codavert {

// How a command runs.
struct CommandSetup {
  // The shell for an empty line; "" takes $SHELL, else /bin/sh.
  std::string interactive_shell;
  // Standard output and error are collected instead of going to the
  // terminal, and standard input reads nothing.
  bool capture = false;
  // Watched while the command runs (none: nullptr): when it ends the
  // program, the command's process group is hung up first, and killed when
  // it has not ended within kHangUpGrace.
  EndWatch* end_watch = nullptr;
};

// How long a command that is hung up may take to end before it is killed.
inline constexpr std::chrono::milliseconds kHangUpGrace{1000};

// What a finished command left behind.
struct CommandOutcome {
  // Everything the command wrote, when captured.
  std::string output;
  // The directory the command ended in, when it told us.
  std::optional<std::string> directory;
  // The wait status of the interpreter.
  int status = 0;
};

// The file descriptor on which the child writes its final directory.
inline constexpr int kDirectoryReportFd = 9;

// Runs the line and waits for it, in a process group of its own. While it
// runs the program ignores SIGQUIT and SIGTSTP, and SIGINT too unless the
// command's group holds the terminal's foreground (the terminal's Ctrl+C
// then reaches the command alone, and a SIGINT that reaches the program
// comes from outside). A command that a signal stops is continued, never
// waited for while stopped. Afterwards the program changes to the directory
// the command reported. Throws ConsoleError 7 when memory is short for the
// interpreter, 5 when it cannot be started for any other reason.
CommandOutcome RunCommandLine(std::string_view line, const CommandSetup& setup = {});

}  // namespace codavert
