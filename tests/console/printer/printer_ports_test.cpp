// Printer destinations: the bytes a file gets and that each job replaces
// them, the error numbers of failing devices (no device, a full device, a
// device that stops taking bytes, something that is no device), CUPS without
// a print server, and the meaning of a CUPS destination's state.
#include "console/printer/printer_ports.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "tests/support/pipe_end_watch.h"
#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using testing::TempDir;

// The error number a port's first byte raises, 0 when it takes the byte.
int FirstByteError(PrinterPort& port) {
  try {
    port.Send("\r\n");
    port.EndJob();
    return 0;
  } catch (const ConsoleError& e) {
    return e.number();
  }
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Points libcups at a server that cannot exist, so no test ever reaches a
// real print server.
void NoPrintServer() {
  ::setenv("CUPS_SERVER", "/dev/null/cups.sock", 1);
  cupsSetServer(nullptr);
}

TEST(PrinterPortTest, FileGetsTheBytesAndEachJobReplacesThem) {
  TempDir dir;
  const auto path = dir.path() / "chart.prn";
  dir.Write("chart.prn", "old contents that are longer than the job");
  auto port = OpenPrinterPort("file:" + path.string());
  port->Send("Page\xCD\f");
  port->Send("\r\n");
  port->EndJob();
  EXPECT_EQ(ReadAll(path), "Page\xCD\f\r\n");
  port->Send("x");
  port->EndJob();
  EXPECT_EQ(ReadAll(path), "x");
}

TEST(PrinterPortTest, DeviceFailuresGiveThePrinterErrors) {
  TempDir dir;
  dir.Write("regular", "keep");
  ::mkfifo((dir.path() / "fifo").c_str(), 0600);
  struct Case {
    std::string setting;
    int error;
  };
  const Case cases[] = {
      {"/dev/null", 0},
      {"/dev/full", err::kOutOfPaper},
      {(dir.path() / "lp0").string(), err::kDeviceTimeout},   // no such device
      {(dir.path() / "fifo").string(), err::kDeviceTimeout},  // nobody reading
      {(dir.path() / "regular").string(), err::kDeviceFault},
      {dir.path().string(), err::kDeviceFault},
      {"lp0", err::kDeviceTimeout},  // names no destination
  };
  for (const Case& c : cases) {
    auto port = OpenPrinterPort(c.setting);
    EXPECT_EQ(FirstByteError(*port), c.error) << c.setting;
  }
  EXPECT_EQ(ReadAll(dir.path() / "regular"), "keep");
}

TEST(PrinterPortTest, DeviceThatStopsTakingBytesTimesOut) {
  // A terminal whose output is suspended takes nothing once its buffer is
  // full, like a printer that does not answer.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave_path = ::ptsname(master);
  const int slave = ::open(slave_path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  ASSERT_EQ(::tcflow(slave, TCOOFF), 0);

  auto port = OpenDevicePort(slave_path, {.stall = std::chrono::milliseconds(200)});
  int error = 0;
  try {
    for (int i = 0; i < 1000; ++i) port->Send(std::string(1000, 'x'));
  } catch (const ConsoleError& e) {
    error = e.number();
  }
  EXPECT_EQ(error, err::kDeviceTimeout);
  ::close(slave);
  ::close(master);
}

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A FIFO that, from a while after the start, a thread of its own opens and
// reads everything from: a port that blocks on it is let go then, so that
// the test reports a fault instead of hanging.
class FifoRescue {
 public:
  FifoRescue(std::filesystem::path path, std::chrono::milliseconds after)
      : thread_([this, path, after] {
          const auto from = Clock::now() + after;
          while (!done_ && Clock::now() < from) std::this_thread::sleep_for(10ms);
          if (done_) return;
          const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
          char buf[4096];
          while (!done_) {
            if (::read(fd, buf, sizeof buf) <= 0) std::this_thread::sleep_for(1ms);
          }
          ::close(fd);
        }) {}
  ~FifoRescue() {
    done_ = true;
    thread_.join();
  }
  FifoRescue(const FifoRescue&) = delete;
  FifoRescue& operator=(const FifoRescue&) = delete;

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// A FIFO in a directory of its own, rescued after a while; with an idle
// reader, one that holds it open and never reads.
struct TestFifo {
  enum class Reader { kNone, kIdle };
  TestFifo(Reader reader, std::chrono::milliseconds rescue_after)
      : path(dir.path() / "fifo"), rescue(path, rescue_after) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    if (reader == Reader::kIdle) {
      reader_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
      EXPECT_GE(reader_fd, 0);
    }
  }
  ~TestFifo() {
    if (reader_fd >= 0) ::close(reader_fd);
  }
  TestFifo(const TestFifo&) = delete;
  TestFifo& operator=(const TestFifo&) = delete;

  TempDir dir;
  std::filesystem::path path;
  FifoRescue rescue;
  int reader_fd = -1;
};

// Sends bytes until the port fails; the error number (0: none).
int ErrorOfAStream(PrinterPort& port) {
  try {
    for (int i = 0; i < 1000; ++i) port.Send(std::string(1000, 'x'));
    port.EndJob();
    return 0;
  } catch (const ConsoleError& e) {
    return e.number();
  }
}

// A port on the FIFO in each of the two forms a setting can name it.
struct FifoForm {
  const char* name;
  std::unique_ptr<PrinterPort> (*open)(std::string, PortWait);
};
constexpr FifoForm kFifoForms[] = {{"device", OpenDevicePort}, {"file:", OpenFilePort}};

TEST(PrinterPortTest, AFifoThatNobodyReadsIsAPrinterThatDoesNotAnswer) {
  for (const FifoForm& form : kFifoForms) {
    SCOPED_TRACE(form.name);
    TestFifo fifo(TestFifo::Reader::kNone, 3s);
    auto port = form.open(fifo.path.string(), {.stall = 500ms});
    const auto start = Clock::now();
    EXPECT_EQ(FirstByteError(*port), err::kDeviceTimeout);
    EXPECT_LT(Clock::now() - start, 2s);
  }
}

TEST(PrinterPortTest, AFifoWhoseReaderTakesNothingTimesOutAfterTheStall) {
  for (const FifoForm& form : kFifoForms) {
    SCOPED_TRACE(form.name);
    TestFifo fifo(TestFifo::Reader::kIdle, 3s);
    auto port = form.open(fifo.path.string(), {.stall = 300ms});
    const auto start = Clock::now();
    EXPECT_EQ(ErrorOfAStream(*port), err::kDeviceTimeout);
    EXPECT_LT(Clock::now() - start, 2s);
  }
}

// How long the stream to a port takes to end on the requests of
// LaterRequests (which end it 300 ms after they start).
std::chrono::nanoseconds TimeToEnd(PrinterPort& port, PipeEndWatch& watch) {
  const auto start = Clock::now();
  bool ended = false;
  {
    LaterRequests requests(watch);
    try {
      ErrorOfAStream(port);
    } catch (const EndedForTest&) {
      ended = true;
    }
  }
  EXPECT_TRUE(ended);
  return Clock::now() - start;
}

TEST(PrinterPortTest, ARequestToEndCutsAStalledPrinterShort) {
  for (const FifoForm& form : kFifoForms) {
    SCOPED_TRACE(form.name);
    TestFifo fifo(TestFifo::Reader::kIdle, 5s);
    PipeEndWatch watch;
    auto port = form.open(fifo.path.string(), {.stall = 20s, .end_watch = &watch});
    // The request that does not end the program leaves the wait going.
    const auto took = TimeToEnd(*port, watch);
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 2s);
  }
}

TEST(PrinterPortTest, CupsWithoutAServerDoesNotAnswer) {
  NoPrintServer();
  for (std::string_view setting : {"", "cups", "cups:chart", "cups:chart/wide"}) {
    auto port = OpenPrinterPort(setting);
    port->EndJob();  // no job yet: nothing to close, nothing to fail
    EXPECT_EQ(FirstByteError(*port), err::kDeviceTimeout) << setting;
  }
}

// A print server that takes connections and requests and never answers,
// on a socket in a directory of its own; it lets its connections go after
// a while, so that a port that waits for it for good is let go then.
class SilentPrintServer {
 public:
  explicit SilentPrintServer(std::chrono::milliseconds let_go) {
    socket_path_ = dir_.path() / "cups.sock";
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket_path_.c_str());
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(listener_, 8), 0);
    thread_ = std::thread([this, let_go] {
      std::vector<int> clients;
      const auto until = Clock::now() + let_go;
      while (!done_ && Clock::now() < until) {
        const int c = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c >= 0) clients.push_back(c);
        char buf[4096];
        for (int fd : clients) {
          while (::read(fd, buf, sizeof buf) > 0) {
          }
        }
        std::this_thread::sleep_for(5ms);
      }
      for (int fd : clients) ::close(fd);
    });
    ::setenv("CUPS_SERVER", socket_path_.c_str(), 1);
    cupsSetServer(nullptr);
  }
  ~SilentPrintServer() {
    done_ = true;
    thread_.join();
    ::close(listener_);
    NoPrintServer();
  }
  SilentPrintServer(const SilentPrintServer&) = delete;
  SilentPrintServer& operator=(const SilentPrintServer&) = delete;

 private:
  TempDir dir_;
  std::filesystem::path socket_path_;
  int listener_ = -1;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

TEST(PrinterPortTest, ACupsServerThatNeverAnswersTimesOutOrEndsOnRequest) {
  {
    SilentPrintServer server(5s);
    auto port = OpenCupsPort("", {.stall = 500ms});
    const auto start = Clock::now();
    EXPECT_EQ(FirstByteError(*port), err::kDeviceTimeout);
    EXPECT_LT(Clock::now() - start, 2s);
  }
  {
    SilentPrintServer server(5s);
    PipeEndWatch watch;
    auto port = OpenCupsPort("", {.stall = 20s, .end_watch = &watch});
    const auto took = TimeToEnd(*port, watch);
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 2s);
  }
}

TEST(PrinterPortTest, CupsDestinationStateAndReasons) {
  struct Case {
    int state;
    bool accepting;
    std::string_view reasons;
    int error;
  };
  const Case cases[] = {
      {IPP_PSTATE_IDLE, true, "none", 0},
      {IPP_PSTATE_PROCESSING, true, "", 0},
      {IPP_PSTATE_STOPPED, true, "none", err::kDeviceTimeout},
      {IPP_PSTATE_IDLE, true, "paused", err::kDeviceTimeout},
      {IPP_PSTATE_IDLE, false, "none", err::kDeviceTimeout},
      {IPP_PSTATE_IDLE, true, "media-empty-error", err::kOutOfPaper},
      {IPP_PSTATE_IDLE, true, "media-needed", err::kOutOfPaper},
      {IPP_PSTATE_IDLE, true, "cover-open-error, media-empty-error", err::kOutOfPaper},
      {IPP_PSTATE_IDLE, true, "media-empty-warning", 0},
      {IPP_PSTATE_IDLE, true, "toner-empty-error", err::kDeviceFault},
      {IPP_PSTATE_IDLE, true, "offline-report,marker-supply-low-warning", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CupsStateErrorNumber(c.state, c.accepting, c.reasons), c.error)
        << c.state << " " << c.accepting << " " << c.reasons;
  }
}

}  // namespace
}  // namespace codavert
