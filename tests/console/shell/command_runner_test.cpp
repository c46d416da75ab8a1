// Tests of the command runner: real commands in a temporary directory, their
// captured output, the directory they leave, the interactive shell's report,
// a shell that cannot start, and the signals the program ignores meanwhile.
#include "console/shell/command_runner.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "console/console.h"
#include "tests/support/pipe_end_watch.h"
#include "tests/support/program_harness.h"
#include "tests/support/scoped_env.h"

namespace codavert {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempDir;

// Runs a line with its output captured.
CommandOutcome RunCaptured(std::string_view line, std::string shell = "") {
  return RunCommandLine(line, {.interactive_shell = std::move(shell), .capture = true});
}

TEST(CommandRunner, LinesRunInTheInterpreterAndTheirDirectoryHolds) {
  TempDir dir;
  fs::create_directory(dir.path() / "sub");
  struct Case {
    std::string_view line;
    std::string output;  // what the captured output holds
    fs::path directory;  // the program's directory afterwards
  };
  const Case cases[] = {
      {"echo hello", "hello\n", dir.path()},
      {"cd sub", "", dir.path() / "sub"},
      {"pwd -P", (dir.path() / "sub").string() + "\n", dir.path() / "sub"},
      {"cd .. && exit 3", "", dir.path()},
      {"exec 9>own; echo data >&9; cd sub", "", dir.path() / "sub"},
      {"nosuchcommand-xyz", "not found", dir.path() / "sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CommandOutcome out = RunCaptured(c.line);
    EXPECT_NE(out.output.find(c.output), std::string::npos) << out.output;
    EXPECT_EQ(fs::current_path(), c.directory);
  }
  // A command's own use of descriptor 9 neither loses the report nor gets
  // the directory written into its file.
  std::ifstream own(dir.path() / "own");
  std::string content((std::istreambuf_iterator<char>(own)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "data\n");
}

// A directory's name may hold line feeds: the whole name holds, not its
// last line (here the path of an existing directory, the test's own), and
// so do names that end in line feeds or are nothing but one.
TEST(CommandRunner, ADirectoryWithLineFeedsInItsNameHoldsWhole) {
  TempDir dir;
  const std::string names[] = {"evil\n" + dir.path().string(), "trailing\n\n", "\n"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    fs::current_path(dir.path());
    fs::create_directories(dir.path() / name);
    RunCaptured("cd '" + name + "'");
    EXPECT_EQ(fs::current_path(), dir.path() / name);
    // The interactive shell's report too.
    fs::current_path(dir.path());
    testing::ScopedEnv env("ENV", (dir.path() / "shrc").string());
    dir.Write("shrc", "cd '" + name + "'\n");
    RunCaptured("", "/bin/sh");
    EXPECT_EQ(fs::current_path(), dir.path() / name);
  }
}

TEST(CommandRunner, ReturnsWhenTheInterpreterEndsEvenIfItsChildrenRunOn) {
  TempDir dir;
  CommandOutcome out = RunCaptured("(sleep 1; echo late) & echo early");
  EXPECT_EQ(out.output, "early\n");
}

TEST(CommandRunner, InteractiveShellsReportTheirFinalDirectory) {
  TempDir dir;
  fs::create_directory(dir.path() / "sub");
  // Each shell's own start-up file still runs, and moves into sub.
  dir.Write("shrc", "cd sub\n");
  dir.Write(".bashrc", "cd sub\n");
  ScopedEnv home("HOME", dir.path().string());
  ScopedEnv env("ENV", (dir.path() / "shrc").string());
  for (std::string shell : {"/bin/sh", "/bin/bash"}) {
    SCOPED_TRACE(shell);
    if (!fs::exists(shell)) continue;
    fs::current_path(dir.path());
    RunCaptured("", shell);
    EXPECT_EQ(fs::current_path(), dir.path() / "sub");
  }
}

TEST(CommandRunner, AShellThatCannotStartIsError5) {
  TempDir dir;
  try {
    RunCaptured("", (dir.path() / "no-such-shell").string());
    FAIL() << "no error";
  } catch (const ConsoleError& e) {
    EXPECT_EQ(e.number(), err::kNoInterpreter);
  }
  EXPECT_EQ(fs::current_path(), dir.path());
}

// Counts SIGINTs that reach the test's own handler.
volatile std::sig_atomic_t g_interrupts = 0;
void CountInterrupt(int) {
  g_interrupts = g_interrupts + 1;
}

TEST(CommandRunner, KeyboardSignalsAreTheCommandsWhileItRuns) {
  TempDir dir;
  struct sigaction mine {};
  struct sigaction before {};
  mine.sa_handler = CountInterrupt;
  sigemptyset(&mine.sa_mask);
  ::sigaction(SIGINT, &mine, &before);
  g_interrupts = 0;

  // Sent to the program while the command runs: ignored (a stop would hang
  // the test, a quit would end it).
  CommandOutcome out =
      RunCaptured("kill -INT $PPID; kill -QUIT $PPID; kill -TSTP $PPID; echo survived");
  EXPECT_EQ(out.output, "survived\n");
  EXPECT_EQ(g_interrupts, 0);

  // The program's own handler is back afterwards.
  ::raise(SIGINT);
  EXPECT_EQ(g_interrupts, 1);
  ::sigaction(SIGINT, &before, nullptr);
}

// A stopped command is continued rather than waited for forever, whatever
// stopped it: Ctrl+Z's SIGTSTP, SIGSTOP (kill -STOP, bash's suspend), or
// the background's SIGTTIN and SIGTTOU; sent to the interpreter itself or
// to its whole group.
TEST(CommandRunner, AStoppedCommandIsContinuedWhateverStoppedIt) {
  TempDir dir;
  for (const char* line : {"kill -TSTP 0", "kill -STOP $$", "kill -TTIN $$", "kill -TTOU 0"}) {
    SCOPED_TRACE(line);
    const CommandOutcome out = RunCaptured(std::string(line) + "; echo resumed");
    EXPECT_NE(out.output.find("resumed\n"), std::string::npos) << out.output;
  }
}

// The number in a file, 0 while there is none.
int NumberIn(const fs::path& file) {
  std::ifstream in(file);
  int n = 0;
  return in >> n ? n : 0;
}

TEST(CommandRunner, ARequestToEndHangsUpTheCommandThenKillsIt) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    std::string line;
    std::chrono::milliseconds least;  // the shortest time the end may take
  };
  const Case cases[] = {
      {"a command that ends on the hang-up", "echo $$ > group; sleep 30", 0ms},
      {"one that ignores it", "trap '' HUP; echo $$ > group; sleep 30 & wait", 900ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PipeEndWatch watch;
    const auto start = std::chrono::steady_clock::now();
    bool ended = false;
    {
      // The request that does not end the program leaves the command
      // running; the one that ends it comes once the command runs.
      LaterRequests requests(watch, [&] { return NumberIn(dir.path() / "group") != 0; });
      try {
        RunCommandLine(c.line, {.interactive_shell = "", .capture = true, .end_watch = &watch});
      } catch (const EndedForTest&) {
        ended = true;
      }
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(ended);
    EXPECT_LT(took, 2500ms);
    EXPECT_GE(took, c.least);
    // No process of the command's group is left. A member that the kill
    // reached after its parent ended is init's to reap, and leaves as soon
    // as the kernel has run its exit: a moment later on a busy machine.
    const int group = NumberIn(dir.path() / "group");
    ASSERT_GT(group, 0);
    const auto gone_by = std::chrono::steady_clock::now() + 2s;
    while (!testing::LiveGroupMembers(group).empty() &&
           std::chrono::steady_clock::now() < gone_by) {
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(testing::LiveGroupMembers(group).size(), 0u);
  }
}

}  // namespace
}  // namespace codavert
