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
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

// Where the program's standard output goes.
enum class Output { kPipe, kClosed, kFull };

// Runs the program with the arguments, standard input from /dev/null,
// standard output and error into pipes (or standard output closed, or on
// /dev/full), TERM unset and the data directory given; gives up after 10 s.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& data_dir,
                      Output output = Output::kPipe, const std::string& stdin_path = "/dev/null",
                      const std::vector<std::string>& env = {}) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open(stdin_path.c_str(), O_RDONLY);
    ::dup2(null, 0);
    switch (output) {
      case Output::kPipe:
        ::dup2(out[1], 1);
        break;
      case Output::kClosed:
        ::close(1);
        break;
      case Output::kFull: {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 1);
        ::close(full);
        break;
      }
    }
    ::dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1], null}) ::close(fd);
    ::unsetenv("TERM");
    ::setenv("CODAVERT_DATADIR", data_dir.c_str(), 1);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    // An ignored signal stays ignored across exec, and libcups (loaded by
    // the printer tests in this same process) leaves SIGPIPE ignored: the
    // program must meet a closed pipe as it would from a shell.
    std::signal(SIGPIPE, SIG_DFL);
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
       "m:SP ^[ Alt130 U+263A \\n \\x1b \\033 \\u263A &amp; &#65; &#x41; ESCAPE NL, and "
       "ranges A..B of one form)\n"},
      {{"999"},
       1,
       "",
       "codavert: no code matches '999': decimal runs 0-255, without leading zeros\n"},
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
       "codavert: --format needs values, --string, --table, --screen or --dump\n" + hint},
      {{"-s"}, 2, "", "codavert: option --string (-s) needs a value\n" + hint},
      {{"--screen=main", "65"},
       2,
       "",
       "codavert: --screen prints a screen: give it no values, no --string and no --table\n" +
           hint},
      // An option that does nothing with what else is given says so.
      {{"--list-codepages", "65"},
       2,
       "",
       "codavert: --list-codepages lists the code pages: give it no values\n" + hint},
      {{"--list-codepages", "-s", "A"},
       2,
       "",
       "codavert: --list-codepages lists the code pages: give it no --string\n" + hint},
      {{"--list-codepages", "--screen=main"},
       2,
       "",
       "codavert: --list-codepages lists the code pages: give it no --screen\n" + hint},
      {{"--bytes-ebcdic", "65"}, 2, "", "codavert: --bytes-ebcdic needs -x or --bytes\n" + hint},
      {{"--bytes-ebcdic", "--table"},
       2,
       "",
       "codavert: --bytes-ebcdic needs -x or --bytes\n" + hint},
      // A prefix of several options names them.
      {{"--b", "65"},
       2,
       "",
       "codavert: ambiguous option '--b' (could be --bytes-hex, --bytes or --bytes-ebcdic)\n" +
           hint},
      {{"--s=main"},
       2,
       "",
       "codavert: ambiguous option '--s' (could be --screen, --string or --skip)\n" + hint},
      // A malformed argument is a usage error, as a bad pattern is.
      {{"-x", "zz"},
       2,
       "",
       "codavert: 'zz' is not bytes in hex (4869c8, '48 69 C8', 48:69:c8)\n" + hint},
      {{"-x", "41", "-x", "4"},
       2,
       "",
       "codavert: '4' is not bytes in hex (4869c8, '48 69 C8', 48:69:c8)\n" + hint},
      {{"-s", "-", "--bytes", "-"},
       2,
       "",
       "codavert: standard input (-) can be read only once\n" + hint},
      {{"--pages=866,1047", "0x80"}, 0, "\n866     128 80  --  А   U+0410  CYRILLIC CAPITAL", ""},
      {{"--pages=866,cp999", "0x80"},
       2,
       "",
       "codavert: --pages: unknown code page 'cp999' (the pages: pc, ebcdic, all, 437 850 852 "
       "855 857 858 860 861 862 863 865 866 869 1252 8859-1 8859-15 037 273 277 278 280 284 "
       "285 297 500 871 1047 1140 1141 1142 1143 1144 1145 1146 1147 1148 1149)\n" +
           hint},
      {{"--guess", std::string(CODAVERT_SOURCE_DIR) + "/docs/samples/bericht-850.txt",
        "--format=tsv"},
       0,
       "codepage\tscore\tsample\n437,850,852,857,858,861,865\t",
       ""},
      {{"--guess=-", "65"},
       2,
       "",
       "codavert: --guess ranks the pages of one file: give it no values, --string, --table or "
       "--screen\n" +
           hint},
      {{"--guess=-", "--pages=pc"},
       2,
       "",
       "codavert: --pages shapes a query or the full screen: give it values, or nothing else\n" +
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
  ProgramRun r = RunProgram({"65"}, testing::ShippedDataDir(), Output::kClosed);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "codavert: standard output: Bad file descriptor\n");
  r = RunProgram({"65"}, (dir.path() / "nowhere").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "codavert: ascii.val: error 53, file not found; looked for in " +
                       dir.path().string() + "/ascii.val, then " + dir.path().string() +
                       "/nowhere/ascii.val; CODAVERT_DATADIR sets the data directory (make run "
                       "sets it to the source tree's data)\n");
}

// Every output but the full screen fails as the query does: the screen
// printout without a value file, with the value file's line, and a failed
// write of the printout, the help or the version, with the write's error.
TEST(QueryProgramTest, TheScreenPrintoutHelpAndVersionFailAsTheQueryDoes) {
  testing::TempDir dir;
  const std::string nowhere = (dir.path() / "nowhere").string();
  const ProgramRun query = RunProgram({"65"}, nowhere);
  ASSERT_EQ(query.status, 1);
  const std::string data = testing::ShippedDataDir();
  const std::string closed = "codavert: standard output: Bad file descriptor\n";
  const std::string full = "codavert: standard output: No space left on device\n";
  struct Case {
    std::vector<std::string> args;
    std::string data_dir;
    Output output;
    std::string err;
  };
  const Case cases[] = {
      {{"--screen=main"}, nowhere, Output::kPipe, query.err},
      {{"--screen=start", "--format=svg"}, nowhere, Output::kPipe, query.err},
      {{"--screen=main", "--format=svg"}, data, Output::kFull, full},
      {{"--screen=help"}, data, Output::kClosed, closed},
      {{"--help"}, data, Output::kFull, full},
      {{"--version"}, data, Output::kClosed, closed},
      {{"-V"}, data, Output::kFull, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const ProgramRun r = RunProgram(c.args, c.data_dir, c.output);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(QueryProgramTest, StandardInputAsTextOrBytesAndALatin1Locale) {
  testing::TempDir dir;
  dir.Write("in", "Hi\xc3\xa9");
  const std::string in = (dir.path() / "in").string();
  const std::string data = testing::ShippedDataDir();
  ProgramRun r = RunProgram({"-s", "-", "--format=tsv"}, data, Output::kPipe, in);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\n72\t"), std::string::npos);
  EXPECT_NE(r.out.find("\n130\t"), std::string::npos);
  // As bytes, é is two codes: C3 and A9.
  r = RunProgram({"--bytes", "-", "--format=tsv"}, data, Output::kPipe, in);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);
  EXPECT_NE(r.out.find("\n195\t"), std::string::npos);
  // In a Latin-1 locale the argument's byte E9 is é, and the text goes out
  // in Latin-1, with an escape for what Latin-1 lacks; TSV stays UTF-8.
  const std::vector<std::string> latin1 = {"LC_ALL=en_US.ISO-8859-1"};
  r = RunProgram({"\xe9", "U+263A"}, data, Output::kPipe, "/dev/null", latin1);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" \xe9 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\\u263A"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\xc3"), std::string::npos) << r.out;
  r = RunProgram({"\xe9", "--format=tsv"}, data, Output::kPipe, "/dev/null", latin1);
  EXPECT_NE(r.out.find("\t\xc3\xa9\t"), std::string::npos) << r.out;
  r = RunProgram({"--bytes", (dir.path() / "none").string()}, data);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "codavert: " + (dir.path() / "none").string() + ": No such file or directory\n");
  r = RunProgram({"-s", "-", "--bytes", "-"}, data);
  EXPECT_EQ(r.status, 2);
  r = RunProgram({"-n", "(unclosed"}, data);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("codavert: bad pattern '(unclosed' for --name: ", 0), 0u) << r.err;
}

TEST(QueryProgramTest, AReaderThatGoesEndsALargeAnswerAtOnce) {
  // 64 MB of bytes into a pipe read for 1000 bytes, then closed: the query
  // ends by SIGPIPE at once instead of answering into the void.
  testing::TempDir dir;
  dir.Write("big", std::string(64 << 20, 'A'));
  dir.Write("run.sh",
            "CODAVERT_DATADIR=\"$1\" \"$2\" --bytes \"$3\" | head -c 1000 >/dev/null\n"
            "echo \"${PIPESTATUS[0]}\"\n");
  const std::string cmd = "bash '" + (dir.path() / "run.sh").string() + "' '" +
                          testing::ShippedDataDir() + "' '" CODAVERT_BIN "' '" +
                          (dir.path() / "big").string() + "'";
  const auto start = std::chrono::steady_clock::now();
  // popen's shell inherits this process's SIGPIPE, which libcups (loaded by
  // the printer tests in this same process) leaves ignored, and bash cannot
  // undo an ignored signal: the default goes to the child, then comes back.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(nullptr, pclose);
  {
    void (*const previous)(int) = std::signal(SIGPIPE, SIG_DFL);
    pipe.reset(popen(cmd.c_str(), "r"));
    std::signal(SIGPIPE, previous);
  }
  ASSERT_TRUE(pipe);
  char buf[64] = {};
  ASSERT_NE(std::fgets(buf, sizeof buf, pipe.get()), nullptr);
  EXPECT_EQ(std::string(buf), "141\n");  // 128 + SIGPIPE
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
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
      {"cp999",
       {},
       {"1"},
       2,
       "",
       "codavert: CODAVERT_CODEPAGE: unknown code page 'cp999' (the code pages: " + pages + ")" +
           hint},
      {{}, "x37", {"--screen=main"}, 2, "", ""},
      // Pages as users write them, in the options and the settings alike.
      {"cp866", {}, {"0x80"}, 0, "Code point   U+0410\n", ""},
      {{}, {}, {"--codepage=IBM866", "0x80"}, 0, "Code point   U+0410\n", ""},
      {{},
       {},
       {"--codepage=latin1", "0xE9"},
       0,
       "Name         LATIN SMALL LETTER E WITH ACUTE\n",
       ""},
      {{}, {}, {"--codepage=ISO-8859-15", "0xA4"}, 0, "Name         EURO SIGN\n", ""},
      {{}, {}, {"--ebcdic=ibm-1047", "e:AD"}, 0, "Glyph        [\n", ""},
      {{}, "37", {"e:C1"}, 0, "Glyph        A\n", ""},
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

// A locale whose code set iconv lacks (a name no system has, or any set
// but UTF-8 and ASCII where the gconv modules are missing) and a page iconv
// cannot make: one line and status 1, or the usage error with status 2;
// never an abort. What needs no conversion still runs: TSV is UTF-8.
TEST(QueryProgramTest, ALocaleOrAPageIconvLacksFailsWithOneLine) {
  const std::string data = testing::ShippedDataDir();
  const std::string hint = "Try 'codavert --help' for more information.\n";
  const std::vector<std::string> bogus = {"LC_ALL=", "LC_CTYPE=", "LANG=en_US.BOGUS"};
  // A sanitized build's runtime is to come first; the preload comes first.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::vector<std::string> no_gconv = {
      "LD_PRELOAD=" NO_GCONV,
      "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0",
      "LC_ALL=en_US.ISO-8859-1"};
  const std::string no_bogus =
      "codavert: iconv lacks the locale's code set BOGUS (no conversion from BOGUS to UTF-8)\n";
  const std::string no_latin1 =
      "codavert: iconv lacks the locale's code set ISO-8859-1 (no conversion from ISO-8859-1 to "
      "UTF-8)\n";
  struct Case {
    const std::vector<std::string>* env;
    std::vector<std::string> args;
    int status;
    std::string err;  // standard error, whole
  };
  const Case cases[] = {
      {&bogus, {"65"}, 1, no_bogus},
      {&bogus, {"-n", "ESC"}, 1, no_bogus},
      {&bogus, {"-s", "-"}, 1, no_bogus},
      {&bogus, {"\xe9"}, 1, no_bogus},
      {&bogus,
       {"--table", "65"},
       2,
       "codavert: --table prints every code: give it no values and no --string\n" + hint},
      {&bogus, {"-n", "(", "--format=tsv"}, 2, ""},
      {&bogus, {"--format=tsv", "65"}, 0, ""},
      {&no_gconv, {"0x82"}, 1, no_latin1},
      {&no_gconv, {"--table"}, 1, no_latin1},
      {&no_gconv, {"--format=json", "0x82"}, 0, ""},
      {&no_gconv,
       {"--codepage=866", "--format=tsv", "1"},
       1,
       "codavert: no conversion from IBM866 to UTF-32LE\n"},
      {&no_gconv,
       {"--ebcdic=1047", "--format=tsv", "1"},
       1,
       "codavert: no conversion from IBM437 to IBM1047\n"},
      {&no_gconv,
       {"--screen=main", "--ebcdic=1047"},
       1,
       "codavert: no conversion from IBM437 to IBM1047\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env->back() + " " + c.args.front());
    const ProgramRun r = RunProgram(c.args, data, Output::kPipe, "/dev/null", *c.env);
    EXPECT_EQ(r.status, c.status) << r.err;  // -1: it did not exit (SIGABRT)
    if (c.status == 2 && c.err.empty()) {
      EXPECT_TRUE(r.err.ends_with(hint)) << r.err;
    } else {
      EXPECT_EQ(r.err, c.err);
    }
    if (c.status != 0) {
      EXPECT_EQ(r.out, "");
    }
  }
}

}  // namespace
}  // namespace codavert
