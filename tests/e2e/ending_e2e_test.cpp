// The program ends promptly when it is asked to from outside, whatever it
// waits for: a printer that takes nothing, a command run from the shell.
// A command still running gets a hang-up, then a kill; the terminal is given
// back as it was where it still exists. A printer that nobody reads is one
// that does not answer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/program_harness.h"
#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The forms a setting names a FIFO in.
struct PrinterForm {
  const char* name;
  const char* prefix;
};
constexpr PrinterForm kFifoForms[] = {{"device", ""}, {"file:", "file:"}};

// A FIFO in a directory of its own, named as the printer by a setting.
struct PrinterFifo {
  explicit PrinterFifo(const PrinterForm& form) {
    char name[] = "/tmp/codavert-fifo-XXXXXX";
    if (::mkdtemp(name) != nullptr) dir = name;
    path = dir / "lp";
    ::mkfifo(path.c_str(), 0600);
    setting = std::string(form.prefix) + path.string();
  }
  ~PrinterFifo() {
    if (reader >= 0) ::close(reader);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  PrinterFifo(const PrinterFifo&) = delete;
  PrinterFifo& operator=(const PrinterFifo&) = delete;

  // A reader that holds the FIFO open and never reads; the FIFO takes less
  // than a printout.
  void OpenIdleReader() {
    reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (reader >= 0) ::fcntl(reader, F_SETPIPE_SZ, 4096);
  }

  std::filesystem::path dir;
  std::filesystem::path path;
  std::string setting;
  int reader = -1;
};

LaunchOptions PrintingTo(const std::string& setting) {
  LaunchOptions o;
  o.env.emplace_back("CODAVERT_PRINTER", setting);
  return o;
}

bool ShowsError(const PtySession& s, std::string_view number) {
  const std::string row = s.RowText(14);
  return row.find("Error") != std::string::npos &&
         row.find(std::string(" ").append(number).append(" ")) != std::string::npos;
}

// T, then Enter in the printer dialog.
void StartPrintout(PtySession& s) {
  s.Send("T");
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().find("Printer") != std::string::npos; }))
      << s.Dump();
  s.Send("\r");
}

TEST(EndingE2eTest, AFifoThatNobodyReadsGivesError24) {
  for (const PrinterForm& form : kFifoForms) {
    SCOPED_TRACE(form.name);
    PrinterFifo fifo(form);
    PtySession s(PrintingTo(fifo.setting));
    ASSERT_EQ(StartToMainScreen(s), "");
    StartPrintout(s);
    // At once, or after the printer's stall time at most; the dialog's rows
    // can come in more than one read, so both are waited for.
    ASSERT_TRUE(s.WaitFor(
        [&] {
          return ShowsError(s, "24") && s.RowText(16).find("Printer Timeout") != std::string::npos;
        },
        std::chrono::seconds(12)))
        << s.Dump();
    s.Send(" ");
    ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" "})), "");
  }
}

// How the program is asked to end, and whether its terminal remains.
struct EndRequest {
  const char* name;
  int signal;  // 0: the terminal goes away
};
constexpr EndRequest kEndRequests[] = {
    {"SIGTERM", SIGTERM},
    {"SIGINT", SIGINT},
    {"hang-up", SIGHUP},
    {"terminal gone", 0},
};

// Asks the program to end; true when it was gone within the bound (with
// what it wrote before it ended read).
bool EndWithin(PtySession& s, const EndRequest& request, std::chrono::milliseconds bound) {
  if (request.signal != 0) {
    s.SendSignal(request.signal);
  } else {
    s.CloseTerminal();
  }
  return s.WaitExit(bound).has_value();
}

TEST(EndingE2eTest, AStalledPrintoutEndsWhenTheProgramIsAskedTo) {
  for (const PrinterForm& form : kFifoForms) {
    for (const EndRequest& request : kEndRequests) {
      SCOPED_TRACE(std::string(form.name) + ", " + request.name);
      PrinterFifo fifo(form);
      fifo.OpenIdleReader();
      ASSERT_GE(fifo.reader, 0);
      PtySession s(PrintingTo(fifo.setting));
      ASSERT_EQ(StartToMainScreen(s), "");
      StartPrintout(s);
      ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().find("Standby") != std::string::npos; }))
          << s.Dump();
      // Well into the stall: the FIFO's buffer is full by now.
      s.Pump(std::chrono::milliseconds(500));
      ASSERT_TRUE(s.Running());
      EXPECT_TRUE(EndWithin(s, request, std::chrono::seconds(2))) << s.Dump();
      if (request.signal != 0) {
        EXPECT_EQ(LeftChanged(s), "") << s.Dump();
      }
    }
  }
}

// Waits until the group has no live member; false when the bound passed.
bool GroupGoneWithin(int group, std::chrono::milliseconds bound) {
  const auto start = Clock::now();
  while (!testing::LiveGroupMembers(group).empty()) {
    if (Clock::now() - start > bound) return false;
    ::usleep(20000);
  }
  return true;
}

// The number in a file the command wrote, once it is there.
std::optional<int> WaitForNumber(PtySession& s, const std::filesystem::path& file) {
  std::optional<int> number;
  s.WaitFor([&] {
    std::ifstream in(file);
    int n = 0;
    if (in >> n && n > 0) number = n;
    return number.has_value();
  });
  return number;
}

TEST(EndingE2eTest, ARequestToEndWhileACommandRunsEndsTheCommandAndTheProgram) {
  struct Command {
    const char* name;
    std::string line;
  };
  const Command commands[] = {
      {"sleep", "echo $$ > group; sleep 30"},
      // A command that ignores the hang-up is killed after it.
      {"hang-up ignored", "trap '' HUP; echo $$ > group; sleep 30"},
  };
  for (const Command& command : commands) {
    for (const EndRequest& request : kEndRequests) {
      SCOPED_TRACE(std::string(command.name) + ", " + request.name);
      PtySession s;
      ASSERT_EQ(StartToMainScreen(s), "");
      s.Send("R");
      ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().find("EXIT") != std::string::npos; }))
          << s.Dump();
      s.Send(command.line + "\r");
      // The command's shell leads its process group.
      const std::optional<int> group = WaitForNumber(s, s.workdir() / "group");
      ASSERT_TRUE(group) << s.Dump();
      ASSERT_FALSE(testing::LiveGroupMembers(*group).empty());
      // The command would sleep for 30 seconds: the waits, far shorter, are
      // for the ends themselves, however slow a loaded machine makes them
      // (the ignored hang-up alone takes the program's grace of a second).
      EXPECT_TRUE(EndWithin(s, request, kTimeout)) << s.Dump();
      EXPECT_TRUE(GroupGoneWithin(*group, kTimeout))
          << testing::LiveGroupMembers(*group).size() << " processes of the command left";
      if (request.signal != 0) {
        EXPECT_EQ(LeftChanged(s), "") << s.Dump();
      }
    }
  }
}

}  // namespace
}  // namespace codavert::e2e
