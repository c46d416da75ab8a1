// The CUPS destination against a private print server of the test's own: a
// cupsd with its configuration, socket and spool in a temporary folder and a
// queue whose device is a file. The chart printed through the program
// arrives as UTF-8 text with its six pages; a stopped queue, a queue that
// refuses jobs, a missing destination and a queue out of paper give the
// printer errors. Skipped where cupsd and lpadmin are not installed.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/printer/printer_ports.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

extern char** environ;

namespace codavert {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";

// A pass-through driver: text and raw jobs reach the device unchanged.
constexpr std::string_view kPassPpd =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"PASS.PPD\"\n"
    "*Manufacturer: \"Test\"\n*Product: \"(Pass)\"\n*ModelName: \"Pass\"\n"
    "*ShortNickName: \"Pass\"\n*NickName: \"Pass\"\n*PSVersion: \"(3010.000) 0\"\n"
    "*cupsFilter: \"text/plain 0 gziptoany\"\n"
    "*cupsFilter: \"application/vnd.cups-raw 0 gziptoany\"\n";

void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a program to its end; its exit status.
int RunTool(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The error number a port's first byte raises, 0 when the job goes through.
int FirstByteError(std::string_view setting) {
  auto port = OpenPrinterPort(setting);
  try {
    port->Send("\r\n");
    port->EndJob();
    return 0;
  } catch (const ConsoleError& e) {
    return e.number();
  }
}

struct PrinterCupsTest : ::testing::Test {
  void SetUp() override {
    if (::geteuid() != 0 || ::access(kCupsd, X_OK) != 0 || ::access(kLpadmin, X_OK) != 0) {
      GTEST_SKIP() << "needs root, cupsd and lpadmin";
    }
    char tmpl[] = "/tmp/codavert-cups-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    out = root / "out.txt";
    for (const char* sub : {"spool", "cache", "state", "log"}) fs::create_directory(root / sub);
    // The filter user reads the spool.
    fs::permissions(root, fs::perms(0755));
    fs::permissions(root / "spool", fs::perms(0755));
    const std::string r = root.string();
    WriteFile(root / "cupsd.conf", "Listen " + r + "/cups.sock\nLogLevel warn\nWebInterface No\n" +
                                       "Browsing No\nDefaultAuthType None\n" +
                                       "<Location />\n  Order allow,deny\n  Allow all\n" +
                                       "</Location>\n<Policy default>\n  <Limit All>\n" +
                                       "    Order deny,allow\n    Allow all\n  </Limit>\n" +
                                       "</Policy>\n");
    WriteFile(root / "cups-files.conf",
              "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nCacheDir " + r +
                  "/cache\nStateDir " + r + "/state\nTempDir " + r + "/spool\nPrintcap " + r +
                  "/printcap\nFileDevice Yes\nErrorLog " + r + "/log/error_log\nAccessLog " + r +
                  "/log/access_log\nPageLog " + r + "/log/page_log\n");
    WriteFile(root / "pass.ppd", kPassPpd);
    WriteFile(out, "");
    fs::permissions(out, fs::perms(0666));

    ::setenv("CUPS_SERVER", (r + "/cups.sock").c_str(), 1);
    cupsSetServer(nullptr);
    std::vector<std::string> args = {
        kCupsd, "-f", "-c", r + "/cupsd.conf", "-s", r + "/cups-files.conf"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&cupsd, kCupsd, nullptr, nullptr, argv.data(), environ), 0);
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
      http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                  HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
      if (http != nullptr) {
        httpClose(http);
        up = true;
      } else {
        std::this_thread::sleep_for(50ms);
      }
    }
    ASSERT_TRUE(up) << "private cupsd did not start";
    ASSERT_EQ(Lpadmin({"-p", "chart", "-E", "-v", "file://" + out.string(), "-P",
                       (root / "pass.ppd").string()}),
              0);
  }

  void TearDown() override {
    if (cupsd > 0) {
      ::kill(cupsd, SIGTERM);
      ::waitpid(cupsd, nullptr, 0);
    }
    ::setenv("CUPS_SERVER", "/dev/null/cups.sock", 1);
    cupsSetServer(nullptr);
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }

  int Lpadmin(std::vector<std::string> args) {
    args.insert(args.begin(), kLpadmin);
    return RunTool(std::move(args));
  }

  // The whole chart printed to the queue on the pages, as the queue's file
  // holds it.
  std::string PrintChart(const Pages& pages) {
    ScriptedConsole con;
    Session st{CodeTable(pages)};
    con.SetDataDir(testing::ShippedDataDir());
    con.SetPrinter(OpenPrinterPort("cups:chart"));
    con.Keys({" ", "t", std::string(key::kEnter)});
    for (int i = 0; i < 256; ++i) con.Key("");
    EXPECT_FALSE(testing::RunScript(con, st));
    return WaitForPages(6);
  }

  // The heading's rule of 80 double lines, in UTF-8.
  static std::string Rule() {
    std::string rule;
    for (int i = 0; i < 80; ++i) rule += "═";
    return rule;
  }

  // The queue's file once it holds the given number of form feeds (the job
  // done), or what it holds when that takes too long.
  std::string WaitForPages(int form_feeds) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
      text = ReadAll(out);
      if (std::count(text.begin(), text.end(), '\f') >= form_feeds) break;
      std::this_thread::sleep_for(50ms);
    }
    return text;
  }

  fs::path root;
  fs::path out;
  pid_t cupsd = 0;
};

TEST_F(PrinterCupsTest, ChartArrivesAsUtf8TextWithSixPages) {
  const std::string text = PrintChart(Pages{});
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 6);
  EXPECT_TRUE(text.starts_with("\r\n\r\n" + std::string(69, ' ') + "Page  1 \r\n"));
  EXPECT_NE(text.find(std::string(69, ' ') + "Page  6 \r\n"), std::string::npos);
  EXPECT_NE(text.find(Rule()), std::string::npos);
  EXPECT_NE(text.find("    ⌐  "), std::string::npos);  // code 169's character
  EXPECT_EQ(text.find('\xCD'), std::string::npos);     // no CP437 byte left
}

TEST_F(PrinterCupsTest, OnAnotherPageTheCharacterColumnIsThatPagesAndTheRestCodePage437) {
  const PcPage russian = PcPage::Build(*FindPage(kPcPages, "866"));
  Pages pages;
  pages.pc = &russian;
  const std::string text = PrintChart(pages);
  EXPECT_NE(text.find("    й  "), std::string::npos);  // code 169 in 866
  EXPECT_NE(text.find("    Ё  "), std::string::npos);  // code 240
  EXPECT_EQ(text.find("⌐"), std::string::npos);
  EXPECT_NE(text.find(Rule()), std::string::npos);  // the heading's rule stays 437's
}

TEST_F(PrinterCupsTest, QueueStateGivesThePrinterErrors) {
  struct Case {
    std::vector<std::string> before;
    std::string setting;
    int error;
  };
  const Case cases[] = {
      {{}, "cups:nosuch", err::kDeviceTimeout},
      {{"/usr/sbin/cupsdisable", "chart"}, "cups:chart", err::kDeviceTimeout},
      {{"/usr/sbin/cupsenable", "chart"}, "cups:chart", 0},
      {{"/usr/sbin/cupsreject", "chart"}, "cups:chart", err::kDeviceTimeout},
      {{"/usr/sbin/cupsaccept", "chart"}, "cups", err::kDeviceTimeout},  // no default yet
      {{kLpadmin, "-d", "chart"}, "cups", 0},
      {{kLpadmin, "-p", "chart", "-o", "printer-state-reasons=media-empty-error"},
       "cups:chart",
       err::kOutOfPaper},
      {{kLpadmin, "-p", "chart", "-o", "printer-state-reasons=cover-open-error"},
       "cups:chart",
       err::kDeviceFault},
  };
  for (const Case& c : cases) {
    if (!c.before.empty()) {
      ASSERT_EQ(RunTool(c.before), 0) << c.before[0];
    }
    EXPECT_EQ(FirstByteError(c.setting), c.error)
        << c.setting << " after " << (c.before.empty() ? "" : c.before.back());
  }
}

}  // namespace
}  // namespace codavert
