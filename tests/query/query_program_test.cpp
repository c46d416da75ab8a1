// The real program in query mode, run as a script would run it: no terminal
// and no TERM, output into a pipe, standard output closed, a value file
// missing; and the exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/program_harness.h"
#include "tests/support/scoped_env.h"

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
      {{"65", "zz"}, 1, "LATIN CAPITAL LETTER A", "codavert: no code matches 'zz'\n"},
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

namespace codavert {
namespace {

TEST(QueryProgramTest, TheCodePagesComeFromTheOptionsElseTheSettings) {
  const std::string data = testing::ShippedDataDir();
  struct Case {
    std::optional<std::string> codepage, ebcdic;  // the settings
    std::vector<std::string> args;
    int status;
    std::string out_has, err;
  };
  const std::string pages =
      "437 850 852 855 857 858 860 861 862 863 865 866 869 1252 8859-1 8859-15";
  const std::string hint = "\nTry 'codavert --help' for more information.\n";
  const Case cases[] = {
      {{}, {}, {"--codepage=866", "0x80"}, 0, "Glyph        А\n", ""},
      {{}, {}, {"--ebcdic=1047", "e:AD"}, 0, "Glyph        [\n", ""},
      {"866", {}, {"0x80"}, 0, "Code point   U+0410\n", ""},
      {"866", "1047", {"--codepage=437", "0x80"}, 0, "Glyph        Ç\n", ""},  // the option wins
      {"", "", {"0x80"}, 0, "Glyph        Ç\n", ""},  // an empty setting is none
      {{},
       {},
       {"--codepage=999", "1"},
       2,
       "",
       "codavert: unknown code page '999' (the code pages: " + pages + ")" + hint},
      {"cp866",
       {},
       {"1"},
       2,
       "",
       "codavert: CODAVERT_CODEPAGE: unknown code page 'cp866' (the code pages: " + pages + ")" +
           hint},
      {{}, "37", {"--screen=main"}, 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    testing::ScopedEnv codepage("CODAVERT_CODEPAGE", c.codepage);
    testing::ScopedEnv ebcdic("CODAVERT_EBCDIC", c.ebcdic);
    const ProgramRun r = RunProgram(c.args, data);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.out.find(c.out_has), std::string::npos) << r.out;
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err);
    }
    if (c.status == 2) {
      EXPECT_EQ(r.out, "");
    }
  }
  // The list: every page with its line, and nothing else to do.
  const ProgramRun list = RunProgram({"--list-codepages"}, data);
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.err, "");
  EXPECT_NE(list.out.find("\n  866       DOS Russian\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("\n  1047      Latin 1 open systems (z/OS, z/VM)\n"), std::string::npos);
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2 + 16 + 21);
}

}  // namespace
}  // namespace codavert
