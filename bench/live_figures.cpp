// The live figures: CODAVERT started under the end-to-end harness, its
// output read as it comes and its screens compared with the scripted
// console's.
#include "bench/live_figures.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/tour/screen_tour.h"
#include "bench/process_status.h"
#include "console/base/key_codes.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "tests/support/terminal_harness.h"
#include "ui/session.h"

namespace codavert::bench {

namespace {

using e2e::LaunchOptions;
using e2e::PtySession;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long the terminal stays silent before an update counts as finished.
constexpr auto kSettle = 50ms;
// The same after a flood of keys, longer than the time between its frames.
constexpr auto kFloodSettle = 200ms;

// Milliseconds between two instants.
double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The minute of the wall clock, which the program's clock line shows.
long WallMinute() {
  return static_cast<long>(std::time(nullptr) / 60);
}

// The yardstick's last row once its screen is complete: 79 frame glyphs
// (the last cell stays blank, so nothing scrolls).
std::string YardstickLastRow() {
  std::string row;
  for (int i = 0; i < 79; ++i) row += "═";
  return row + " ";
}

// The yardstick on the terminal.
LaunchOptions YardstickLaunch() {
  LaunchOptions o;
  o.program = NCURSES_YARDSTICK;
  return o;
}

// The replay yardstick on the terminal, writing the bytes of the two files.
LaunchOptions ReplayLaunch(const std::string& start_file, const std::string& main_file) {
  LaunchOptions o;
  o.program = REPLAY_YARDSTICK;
  o.args = {start_file, main_file};
  return o;
}

// Writes bytes to a file; false when it cannot.
bool WriteBytes(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

// True when the start screen's last line is up.
bool StartScreenUp(const PtySession& s) {
  return s.RowText(23).find("Strike any key to continue") != std::string::npos;
}

// How reading an update ended.
enum class Outcome {
  kShown,    // the expected screen is up
  kSpoiled,  // the emulator lost a character split between two reads
  kWrong,    // the screen is not the expected one
};

// An update as read: how it ended, the time from the key to its last byte,
// and the differences when it is wrong.
struct Update {
  Outcome outcome = Outcome::kShown;
  double ms = 0;
  std::string differences;
};

// True when the emulator shows a replacement character: libvterm turns a
// UTF-8 character whose bytes came in two reads into one (and loses its
// place on the row), which no program output can cause here.
bool SplitCharacterLost(const PtySession& s) {
  return s.ScreenText().find("\uFFFD") != std::string::npos;
}

// Reads until the terminal has been silent for a while and shows the
// expected screen (an update held up in the middle of its bytes is waited
// for).
Update Settle(PtySession& s, const Screen& expected) {
  s.WaitQuiet(kSettle);
  if (e2e::ScreenDifferences(s, expected).empty()) return {};
  if (SplitCharacterLost(s)) return {Outcome::kSpoiled, 0, ""};
  if (std::string d = e2e::WaitForScreen(s, expected); !d.empty()) {
    return {SplitCharacterLost(s) ? Outcome::kSpoiled : Outcome::kWrong, 0, d};
  }
  s.WaitQuiet(kSettle);
  return {};
}

// Sends a key and reads until the update has finished and shows the
// expected screen.
Update TimeKey(PtySession& s, std::string_view key, const Screen& expected) {
  const std::uint64_t before = s.bytes_read();
  const auto sent = Clock::now();
  s.Send(key);
  s.WaitFor([&] { return s.bytes_read() > before; });
  Update u = Settle(s, expected);
  u.ms = Ms(sent, s.last_byte_time());
  return u;
}

// How many runs spoiled by the emulator are put up with before a figure
// gives up.
constexpr int kSpoiledRunsAllowed = 5;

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

StartupFigures MeasureStartup(int runs, bool answering, std::string_view codepage) {
  StartupFigures f;
  const Screen start_screen = e2e::ScriptedScreen({});
  const TourStop on_page{"", "", {" "}, true, codepage, ""};
  const Screen main_screen = codepage.empty() ? e2e::ScriptedScreen({" "})
                                              : TourScreen(on_page, testing::ShippedDataDir());
  e2e::LaunchOptions options;
  options.answer_queries = answering;
  options.args = TourArguments(on_page);
  // Where the replay's two files go: a directory of the run's own.
  char dir_template[] = "/tmp/codavert-bench-XXXXXX";
  if (::mkdtemp(dir_template) == nullptr) {
    f.problem = "no directory for the replay's bytes";
    return f;
  }
  const std::string bytes_dir = dir_template;
  struct RemovedAtEnd {
    std::string dir;
    ~RemovedAtEnd() { std::filesystem::remove_all(dir); }
  } removed{bytes_dir};
  std::string replay_start, replay_main;
  std::array<std::uint64_t, 2> replay_sizes{};
  while (static_cast<int>(f.total.values.size()) < runs) {
    const auto started = Clock::now();
    PtySession s(options);
    if (!s.WaitFor([&] { return StartScreenUp(s); })) {
      f.problem = "no start screen:\n" + s.Dump();
      return f;
    }
    Update start = Settle(s, start_screen);
    start.ms = Ms(started, s.last_byte_time());
    const std::uint64_t start_bytes = s.bytes_read();
    Update main = start.outcome == Outcome::kShown ? TimeKey(s, " ", main_screen) : start;
    if (main.outcome == Outcome::kSpoiled && ++f.spoiled <= kSpoiledRunsAllowed) continue;
    if (main.outcome != Outcome::kShown) {
      f.problem = "the start or first main screen differs:\n" + main.differences;
      return f;
    }
    f.start_screen.values.push_back(start.ms);
    f.start_bytes.values.push_back(static_cast<double>(start_bytes));
    f.main_screen.values.push_back(main.ms);
    f.total.values.push_back(start.ms + main.ms);
    f.rss_kb.values.push_back(static_cast<double>(RssKb(s.pid())));

    // The first run's bytes, for the replay: up to the start screen's last
    // one, and the main screen's after the key.
    if (replay_start.empty()) {
      replay_start = bytes_dir + "/start";
      replay_main = bytes_dir + "/main";
      const std::string& out = s.output();
      replay_sizes = {start_bytes, out.size() - start_bytes};
      if (!WriteBytes(replay_start, std::string_view(out).substr(0, start_bytes)) ||
          !WriteBytes(replay_main, std::string_view(out).substr(start_bytes))) {
        f.problem = "the bytes for the replay could not be written in " + bytes_dir;
        return f;
      }
    }
    {
      const auto replay_started = Clock::now();
      PtySession r(ReplayLaunch(replay_start, replay_main));
      if (!r.WaitFor([&] { return r.bytes_read() >= replay_sizes[0]; })) {
        f.problem = "the replay's start screen did not come:\n" + r.Dump();
        return f;
      }
      r.WaitQuiet(kSettle);
      const double to_start = Ms(replay_started, r.last_byte_time());
      const auto sent = Clock::now();
      r.Send(" ");
      if (!r.WaitFor([&] { return r.bytes_read() >= replay_sizes[0] + replay_sizes[1]; })) {
        f.problem = "the replay's main screen did not come:\n" + r.Dump();
        return f;
      }
      r.WaitQuiet(kSettle);
      f.replay.values.push_back(to_start + Ms(sent, r.last_byte_time()));
      r.Send("q");
      r.WaitExit();
    }

    // The yardstick, in turn with the program, so both see the same machine.
    const auto yard_started = Clock::now();
    PtySession y(YardstickLaunch());
    if (!y.WaitFor([&] { return y.RowText(kRows) == YardstickLastRow(); })) {
      f.problem = "the yardstick's screen did not come:\n" + y.Dump();
      return f;
    }
    y.WaitQuiet(kSettle);
    f.yardstick.values.push_back(Ms(yard_started, y.last_byte_time()));
    f.yardstick_rss_kb.values.push_back(static_cast<double>(RssKb(y.pid())));
    y.Send("q");
    y.WaitExit();
  }
  return f;
}

namespace {

// The screen the scripted console shows after the keys with the file open.
Screen FileScreenAfter(const std::string& path, const std::vector<std::string>& keys) {
  ScriptedConsole con;
  con.SetDataDir(testing::ShippedDataDir());
  for (const std::string& k : keys) con.Key(k);
  Session s;
  s.file.name = path;
  testing::RunScript(con, s);
  return con.screen();
}

// From the start to the last byte of the screen the first key brings; the
// update as read.
Update StartThrough(const LaunchOptions& options, const Screen& start_screen, const Screen& first,
                    std::unique_ptr<PtySession>& session) {
  const auto started = Clock::now();
  session = std::make_unique<PtySession>(options);
  PtySession& s = *session;
  if (!s.WaitFor([&] { return StartScreenUp(s); })) return {Outcome::kWrong, 0, s.Dump()};
  Update start = Settle(s, start_screen);
  if (start.outcome != Outcome::kShown) return start;
  const double start_ms = Ms(started, s.last_byte_time());
  Update u = TimeKey(s, " ", first);
  u.ms += start_ms;
  return u;
}

}  // namespace

FileScreenFigures MeasureFileScreen(int runs, int mb) {
  FileScreenFigures f;
  testing::TempDir dir;
  const std::string big = (dir.path() / "big.bin").string();
  const std::string sparse = (dir.path() / "sparse.bin").string();
  {
    // Bytes that are not all alike, so that the screen has something to show.
    std::string block(std::size_t{1} << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 % 251);
    std::ofstream out(big, std::ios::binary);
    for (int i = 0; i < mb; ++i)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    std::ofstream hole(sparse, std::ios::binary);
    hole.seekp(static_cast<std::streamoff>((std::uint64_t{64} << 30) - 1));
    hole.put('\n');
  }
  const Screen start_screen = e2e::ScriptedScreen({});
  const Screen main_screen = e2e::ScriptedScreen({" "});
  const Screen big_screen = FileScreenAfter(big, {" "});
  const Screen big_paged = FileScreenAfter(big, {" ", key::Extended(scan::kPgDn)});
  const Screen sparse_screen = FileScreenAfter(sparse, {" "});
  LaunchOptions plain;
  LaunchOptions on_big;
  on_big.args = {"--open=" + big};
  LaunchOptions on_sparse;
  on_sparse.args = {"--open=" + sparse};
  while (static_cast<int>(f.main_screen.values.size()) < runs) {
    std::unique_ptr<PtySession> s;
    const Update main = StartThrough(plain, start_screen, main_screen, s);
    const Update file = StartThrough(on_big, start_screen, big_screen, s);
    const Update paged = file.outcome == Outcome::kShown ? TimeKey(*s, "\x1b[6~", big_paged) : file;
    const Update hole = StartThrough(on_sparse, start_screen, sparse_screen, s);
    const Update* updates[] = {&main, &file, &paged, &hole};
    bool spoiled = false;
    for (const Update* u : updates) {
      if (u->outcome == Outcome::kSpoiled) spoiled = true;
      if (u->outcome == Outcome::kWrong) {
        f.problem = "a screen differs:\n" + u->differences;
        return f;
      }
    }
    if (spoiled) {
      if (++f.spoiled > kSpoiledRunsAllowed) {
        f.problem = "too many runs spoiled by the emulator";
        return f;
      }
      continue;
    }
    f.main_screen.values.push_back(main.ms);
    f.file_screen.values.push_back(file.ms);
    f.page_down.values.push_back(paged.ms);
    f.sparse_file_screen.values.push_back(hole.ms);
  }
  return f;
}

KeyFigures MeasureKeys(int runs, bool keyboard_protocol) {
  KeyFigures f;
  struct Measured {
    std::string_view key;
    std::string_view sent;  // what the terminal sends for it
    Samples* times;
    Samples* bytes;
  };
  // With the keyboard protocol on, the terminal sends Esc as CSI 27 u.
  const std::string_view esc = keyboard_protocol ? "\x1b[27u" : "\x1b";
  const Measured cycle[] = {{"n", "n", &f.next, &f.next_bytes},
                            {"x", "x", &f.chart, &f.chart_bytes},
                            {"\x1b", esc, &f.leave_chart, &f.leave_bytes}};
  e2e::LaunchOptions options;
  options.keyboard_protocol = keyboard_protocol;
  options.answer_queries = keyboard_protocol;
  // A session spoiled by the emulator is given up and a fresh one started.
  for (int done = 0; done < runs;) {
    PtySession s(options);
    if (f.problem = ToMainScreen(s); !f.problem.empty()) return f;
    std::vector<std::string> keys = {" "};
    bool spoiled = false;
    while (done < runs && !spoiled) {
      for (const Measured& m : cycle) {
        keys.emplace_back(m.key);
        const Screen expected = e2e::ScriptedScreen(keys);
        const long minute = WallMinute();
        s.TakeBytes();
        const Update u = TimeKey(s, m.sent, expected);
        if (u.outcome == Outcome::kSpoiled && ++f.spoiled <= kSpoiledRunsAllowed) {
          spoiled = true;
          break;
        }
        if (u.outcome != Outcome::kShown) {
          f.problem = "the screen after " + std::to_string(keys.size()) + " keys differs:\n" +
                      u.differences;
          return f;
        }
        const auto bytes = static_cast<double>(s.TakeBytes());
        if (WallMinute() == minute) {
          m.times->values.push_back(u.ms);
          m.bytes->values.push_back(bytes);
        }
      }
      if (!spoiled) ++done;
    }
    f.peak_kb = std::max(f.peak_kb, PeakKb(s.pid()));
  }
  return f;
}

std::vector<IdleFigures> MeasureIdle(double seconds) {
  struct Waiting {
    const char* screen;
    std::vector<std::string> keys;  // after the start screen's key
    bool too_small = false;
  };
  const Waiting waiting[] = {
      {"the main screen", {}},       {"the hex chart", {"x"}},
      {"a help screen", {"l"}},      {"the definition screen", {"f"}},
      {"an entry field (D)", {"d"}}, {"a terminal too small (70 x 20)", {}, true}};
  struct Run {
    IdleFigures f;
    std::unique_ptr<PtySession> s;
    double cpu = 0;
    long waits = 0;
    long preemptions = 0;
  };
  std::vector<Run> runs;
  for (const Waiting& w : waiting) {
    Run& r = runs.emplace_back();
    r.f.screen = w.screen;
    r.f.seconds = seconds;
    LaunchOptions o;
    if (w.too_small) {
      o.rows = 20;
      o.cols = 70;
    }
    r.s = std::make_unique<PtySession>(o);
    PtySession& s = *r.s;
    if (w.too_small) {
      if (!s.WaitFor([&] { return s.ScreenText().find("Enlarge it") != std::string::npos; })) {
        r.f.problem = "no too-small message:\n" + s.Dump();
      }
    } else if (r.f.problem = ToMainScreen(s); r.f.problem.empty()) {
      for (const std::string& key : w.keys) s.Send(key);
      s.WaitQuiet();
    }
  }
  // All wait at once, so that the figures take one idle time in all.
  for (Run& r : runs) {
    r.s->TakeBytes();
    r.cpu = r.s->CpuSeconds();
    r.waits = StatusNumber(r.s->pid(), "voluntary_ctxt_switches:");
    r.preemptions = StatusNumber(r.s->pid(), "nonvoluntary_ctxt_switches:");
  }
  const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  while (Clock::now() < end) {
    for (Run& r : runs) r.s->Pump(20ms);
  }
  std::vector<IdleFigures> figures;
  for (Run& r : runs) {
    PtySession& s = *r.s;
    r.f.wakeups = StatusNumber(s.pid(), "voluntary_ctxt_switches:") - r.waits;
    r.f.preempted = StatusNumber(s.pid(), "nonvoluntary_ctxt_switches:") - r.preemptions;
    r.f.cpu_seconds = s.CpuSeconds() - r.cpu;
    r.f.bytes = s.TakeBytes();
    r.f.peak_kb = PeakKb(s.pid());
    figures.push_back(std::move(r.f));
  }
  return figures;
}

namespace {

// Writes the keys, then reads until the screen after the last is up; fills
// in the flood's figures.
void Flood(PtySession& s, int keys, const std::function<bool()>& done, FloodFigures& f) {
  f.keys = keys;
  s.WaitQuiet();
  s.TakeBytes();
  f.rss_before_kb = RssKb(s.pid());
  const auto started = Clock::now();
  s.Send(std::string(static_cast<std::size_t>(keys), 'n'));
  // The last screen may have been up in passing during the flood already
  // (the same code comes round every 256 keys): it counts once the
  // terminal has gone quiet for longer than frames come during a flood.
  do {
    if (!s.WaitFor(done, 60s)) {
      f.problem = "the screen after the flood did not come:\n" + s.Dump();
      return;
    }
    s.WaitQuiet(kFloodSettle);
  } while (!done());
  f.seconds = Ms(started, s.last_byte_time()) / 1000;
  f.bytes = s.TakeBytes();
  f.rss_after_kb = RssKb(s.pid());
  f.peak_kb = PeakKb(s.pid());
}

}  // namespace

FloodFigures MeasureFlood(int keys) {
  FloodFigures f;
  PtySession s;
  if (f.problem = ToMainScreen(s); !f.problem.empty()) return f;
  // The main screen depends on the current code alone: after the flood it
  // is the one after keys % 256 presses of N.
  std::vector<std::string> script{" "};
  script.insert(script.end(), static_cast<std::size_t>(keys % 256), "n");
  const Screen expected = e2e::ScriptedScreen(script);
  Flood(
      s, keys, [&] { return e2e::ScreenDifferences(s, expected).empty(); }, f);
  return f;
}

FloodFigures MeasureYardstickFlood(int keys) {
  FloodFigures f;
  PtySession s(YardstickLaunch());
  if (!s.WaitFor([&] { return s.RowText(kRows) == YardstickLastRow(); })) {
    f.problem = "the yardstick's screen did not come:\n" + s.Dump();
    return f;
  }
  // The count, in full, after the last key.
  const std::string count = std::string(" ").append(std::to_string(keys)).append(" ");
  Flood(
      s, keys, [&] { return s.RowText(20).find(count) != std::string::npos; }, f);
  s.Send("q");
  s.WaitExit();
  return f;
}

}  // namespace codavert::bench
