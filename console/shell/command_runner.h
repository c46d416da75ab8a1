// Running a command line with the system's command interpreter in a child
// process: /bin/sh -c for a line, the user's interactive shell for an empty
// line. The child reports the directory it ends in over an inherited pipe
// (an EXIT trap), and the program makes that directory its own, so that a
// cd holds for the program and for later commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace codavert {

// How a command runs.
struct CommandSetup {
  // The shell for an empty line; "" takes $SHELL, else /bin/sh.
  std::string interactive_shell;
  // Standard output and error are collected instead of going to the
  // terminal, and standard input reads nothing.
  bool capture = false;
};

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

// Runs the line and waits for it. While it runs the program ignores SIGINT,
// SIGQUIT and SIGTSTP, and on a terminal the command's process group is
// the foreground. Afterwards the program changes to the directory the
// command reported. Throws ConsoleError 7 when memory is short for the
// interpreter, 5 when it cannot be started for any other reason.
CommandOutcome RunCommandLine(std::string_view line, const CommandSetup& setup = {});

}  // namespace codavert
