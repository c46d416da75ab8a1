// The real program in query mode, run as a script would run it: no terminal
// and no TERM, output into a pipe, standard output closed, a value file
// missing; and the exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_harness.h"

namespace codavert {
namespace {

struct ProgramRun {
  int status = -1;  // exit status; -1 when it did not exit by itself
  std::string out;
  std::string err;
};

// Runs the program with the arguments, standard input from /dev/null,
// standard output and error into pipes (or standard output closed), TERM
// unset and the data directory given; gives up after 10 s.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& data_dir,
                      bool close_stdout = false) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    if (close_stdout) {
      ::close(1);
    } else {
      ::dup2(out[1], 1);
    }
    ::dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1], null}) ::close(fd);
    ::unsetenv("TERM");
    ::setenv("CODAVERT_DATADIR", data_dir.c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>(CODAVERT_BIN)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(CODAVERT_BIN, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ProgramRun r;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open_pipes = 2;
  while (open_pipes > 0 && std::chrono::steady_clock::now() < deadline) {
    if (::poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) ::close(p.fd);
  }
  if (open_pipes > 0) ::kill(pid, SIGKILL);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  if (WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
  return r;
}

TEST(QueryProgramTest, AnswersWithoutATerminalWithTheirExitStatus) {
  testing::TempDir dir;
  const std::string data = testing::ShippedDataDir();
  const std::string hint = "Try 'codavert --help' for more information.\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out_has;  // found in standard output
    std::string err;      // standard error, whole
  };
  const Case cases[] = {
      {{"65"}, 0, "Name         LATIN CAPITAL LETTER A\n", ""},
      {{"--format=json", "ESC"}, 0, "\"name\": \"LEFTWARDS ARROW\"", ""},
      {{"--format", "tsv", "-s", "Hi"}, 0, "\n105\t105\t69\t", ""},
      {{"--table"}, 0, "\n255 ", ""},
      {{"65", "zz"},
       1,
       "LATIN CAPITAL LETTER A",
       "codavert: no code matches 'zz' (the forms: 65 0x41 41h 0b1000001 0o101 e:C1 A c:5 ESC "
       "m:SP ^[ Alt130 U+263A \\\\n \\\\x1b \\\\033 \\\\u263A &amp; &#65; &#x41; ESCAPE NL, and "
       "ranges A..B of one form)\n"},
      {{"999"}, 1, "", "codavert: no code matches '999': decimal runs 0-255, without leading zeros\n"},
      {{"--format=xml", "65"},
       2,
       "",
       "codavert: unknown format 'xml' (the formats: text tsv json)\n" + hint},
      {{"--table", "65"},
       2,
       "",
       "codavert: --table prints every code: give it no values and no --string\n" + hint},
      {{"--format=json"},
       2,
       "",
       "codavert: --format needs values, --string, --table or --screen\n" + hint},
      {{"-s"}, 2, "", "codavert: option --string (-s) needs a value\n" + hint},
      {{"--screen=main", "65"},
       2,
       "",
       "codavert: --screen prints a screen: give it no values, no --string and no --table\n" +
           hint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const ProgramRun r = RunProgram(c.args, data);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    if (c.out_has.empty()) {
      EXPECT_EQ(r.out, "");
    } else {
      EXPECT_NE(r.out.find(c.out_has), std::string::npos) << r.out;
    }
    // Plain text: nothing was sent for a terminal.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  }
}

TEST(QueryProgramTest, ClosedOutputOrMissingValueFileFailsWithOneLine) {
  testing::TempDir dir;
  ProgramRun r = RunProgram({"65"}, testing::ShippedDataDir(), true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "codavert: standard output: Bad file descriptor\n");
  r = RunProgram({"65"}, (dir.path() / "nowhere").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "codavert: ascii.val: error 53, file not found; looked for in " +
                       dir.path().string() + "/ascii.val, then " + dir.path().string() +
                       "/nowhere/ascii.val\n");
}

}  // namespace
}  // namespace codavert
