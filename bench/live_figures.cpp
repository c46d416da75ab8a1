// The live figures: CODAVERT started under the end-to-end harness, its
// output read as it comes and its screens compared with the scripted
// console's.
#include "bench/live_figures.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>

#include "tests/e2e/harness.h"

namespace codavert::bench {

namespace {

using e2e::PtySession;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long the terminal stays silent before an update counts as finished.
constexpr auto kSettle = 50ms;

// Milliseconds between two instants.
double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The minute of the wall clock, which the program's clock line shows.
long WallMinute() {
  return static_cast<long>(std::time(nullptr) / 60);
}

// The program's peak resident memory in KB, from /proc; 0 when unknown.
long PeakKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (in >> word) {
    if (word == "VmHWM:") {
      long kb = 0;
      in >> kb;
      return kb;
    }
  }
  return 0;
}

// True when the start screen's last line is up.
bool StartScreenUp(const PtySession& s) {
  return s.RowText(23).find("Strike any key to continue") != std::string::npos;
}

// Sends a key and reads until the update has finished; returns the time
// from the key to the update's last byte.
double TimeKey(PtySession& s, std::string_view key) {
  const std::uint64_t before = s.bytes_read();
  const auto sent = Clock::now();
  s.Send(key);
  s.WaitFor([&] { return s.bytes_read() > before; });
  s.WaitQuiet(kSettle);
  return Ms(sent, s.last_byte_time());
}

// Starts the program and brings it to the first main screen; an empty text,
// or what went wrong.
std::string ToMainScreen(PtySession& s) {
  if (!s.WaitFor([&] { return StartScreenUp(s); })) return "no start screen:\n" + s.Dump();
  s.WaitQuiet();
  s.Send(" ");
  std::string diff = e2e::WaitForScreen(s, e2e::ScriptedScreen({" "}));
  if (!diff.empty()) return "no main screen:\n" + diff;
  s.WaitQuiet();
  return "";
}

}  // namespace

double Samples::Median() const {
  if (values.empty()) return 0;
  std::vector<double> v = values;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Samples::Worst() const {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

StartupFigures MeasureStartup(int runs) {
  StartupFigures f;
  const Screen start_screen = e2e::ScriptedScreen({});
  const Screen main_screen = e2e::ScriptedScreen({" "});
  for (int i = 0; i < runs; ++i) {
    const auto started = Clock::now();
    PtySession s;
    if (!s.WaitFor([&] { return StartScreenUp(s); })) {
      f.problem = "no start screen:\n" + s.Dump();
      return f;
    }
    s.WaitQuiet(kSettle);
    const double to_start = Ms(started, s.last_byte_time());
    if (std::string d = e2e::ScreenDifferences(s, start_screen); !d.empty()) {
      f.problem = "start screen differs:\n" + d;
      return f;
    }
    const double to_main = TimeKey(s, " ");
    if (std::string d = e2e::ScreenDifferences(s, main_screen); !d.empty()) {
      f.problem = "first main screen differs:\n" + d;
      return f;
    }
    f.start_screen.values.push_back(to_start);
    f.main_screen.values.push_back(to_main);
    f.total.values.push_back(to_start + to_main);
  }
  return f;
}

KeyFigures MeasureKeys(int runs) {
  KeyFigures f;
  PtySession s;
  if (f.problem = ToMainScreen(s); !f.problem.empty()) return f;
  std::vector<std::string> keys = {" "};
  struct Measured {
    std::string_view key;
    Samples* times;
    Samples* bytes;
  };
  const Measured cycle[] = {{"n", &f.next, &f.next_bytes},
                            {"x", &f.chart, &f.chart_bytes},
                            {"\x1b", &f.leave_chart, &f.leave_bytes}};
  for (int i = 0; i < runs; ++i) {
    for (const Measured& m : cycle) {
      const long minute = WallMinute();
      s.TakeBytes();
      const double ms = TimeKey(s, m.key);
      const auto bytes = static_cast<double>(s.TakeBytes());
      if (WallMinute() == minute) {
        m.times->values.push_back(ms);
        m.bytes->values.push_back(bytes);
      }
      keys.emplace_back(m.key);
      if (std::string d = e2e::ScreenDifferences(s, e2e::ScriptedScreen(keys)); !d.empty()) {
        f.problem = "the screen after " + std::to_string(keys.size()) + " keys differs:\n" + d;
        return f;
      }
    }
  }
  f.peak_kb = PeakKb(s.pid());
  return f;
}

IdleFigures MeasureIdle(double seconds) {
  IdleFigures f;
  f.seconds = seconds;
  PtySession s;
  if (f.problem = ToMainScreen(s); !f.problem.empty()) return f;
  s.TakeBytes();
  const double before = s.CpuSeconds();
  s.Pump(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
  f.cpu_seconds = s.CpuSeconds() - before;
  f.bytes = s.TakeBytes();
  f.peak_kb = PeakKb(s.pid());
  return f;
}

}  // namespace codavert::bench
