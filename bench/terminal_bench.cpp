// The benchmark report: the bytes CODAVERT's renderer, ncurses and a naive
// repaint send for the same scripted session, the input decoder's time on
// endless input, then the live figures of the program on a pseudo-terminal. It prints tables and
// asserts nothing.
//
// CODAVERT_BENCH_RUNS sets the runs of each timing (30 by default);
// CODAVERT_BENCH_IDLE_SECONDS the idle time (60 by default);
// CODAVERT_BENCH_FLOOD_KEYS the keys of the flood (100000 by default).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "bench/decoder_figures.h"
#include "bench/dump_figures.h"
#include "bench/emulated_screen.h"
#include "bench/live_figures.h"
#include "bench/output_bytes.h"
#include "bench/pages_figures.h"
#include "bench/query_figures.h"
#include "bench/session_screens.h"
#include "console/model/code_pages.h"
#include "console/terminal/terminfo.h"

namespace codavert::bench {

namespace {

// The terminal type every figure is taken on.
constexpr const char* kTerm = "xterm-256color";

// Why a run is left out.
constexpr const char* kSpoiled = "the emulator lost a character whose bytes came in two reads";

// A positive number from the environment, or the fallback.
double EnvNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  const double d = std::atof(v);
  return d > 0 ? d : fallback;
}

// Feeds one way's bytes to an emulator; the steps whose screen it does not
// reproduce, as text.
std::string Unfaithful(const std::vector<SessionStep>& steps,
                       const std::vector<std::string>& bytes) {
  EmulatedScreen emu;
  std::string out;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    emu.Feed(bytes[i]);
    if (int n = emu.DifferingCells(steps[i].screen); n > 0) {
      out += " " + steps[i].name + " (" + std::to_string(n) + " cells)";
    }
  }
  return out;
}

// The ratio as text; "-" when both are nothing.
std::string Ratio(double a, double b) {
  if (b == 0) return a == 0 ? "-" : "inf";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", a / b);
  return buf;
}

// The three ways' bytes per step and in total, and whether each way's
// bytes really show the screens.
void PrintOutputBytes() {
  const std::vector<SessionStep> steps = ScriptedSession();
  const std::vector<std::string> ours = RendererOutput(steps, LoadTerminalEntry(kTerm).caps);
  const std::vector<std::string> naive = NaiveOutput(steps);
  std::vector<std::string> curses;
  std::string curses_problem;
  try {
    curses = NcursesOutput(steps, kTerm);
  } catch (const std::exception& e) {
    curses_problem = e.what();
    curses.assign(steps.size(), "");
  }

  std::printf("Output bytes of a scripted session (TERM=%s, 80 x 25)\n\n", kTerm);
  std::printf("  %-26s %9s %9s %9s %17s\n", "step", "CODAVERT", "ncurses", "naive",
              "CODAVERT/ncurses");
  double total_ours = 0, total_curses = 0, total_naive = 0;
  std::vector<std::string> lost;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto o = static_cast<double>(ours[i].size());
    const auto c = static_cast<double>(curses[i].size());
    const auto n = static_cast<double>(naive[i].size());
    total_ours += o;
    total_curses += c;
    total_naive += n;
    if (o > c) lost.push_back(steps[i].name);
    std::printf("  %-26s %9.0f %9.0f %9.0f %17s\n", steps[i].name.c_str(), o, c, n,
                Ratio(o, c).c_str());
  }
  std::printf("  %-26s %9.0f %9.0f %9.0f %17s\n\n", "total", total_ours, total_curses, total_naive,
              Ratio(total_ours, total_curses).c_str());

  // The same renderer without the synchronized-update framing around each
  // update, which ncurses does not send.
  RenderCaps unframed = LoadTerminalEntry(kTerm).caps;
  unframed.sync = false;
  std::size_t total_unframed = 0;
  for (const std::string& b : RendererOutput(steps, unframed)) total_unframed += b.size();
  std::printf(
      "  CODAVERT without its synchronized-update framing: %zu bytes in total.\n"
      "  ncurses's start-up and closing bytes are not counted.\n",
      total_unframed);
  if (!curses_problem.empty()) std::printf("  ncurses could not run: %s\n", curses_problem.c_str());
  if (lost.empty()) {
    std::printf("  CODAVERT sends fewer bytes than ncurses on every step.\n");
  } else {
    std::printf("  CODAVERT sends more bytes than ncurses on:");
    for (const std::string& name : lost) std::printf(" %s;", name.c_str());
    std::printf("\n");
  }
  // Every way must really bring up the screens, or its count means nothing.
  const struct {
    const char* name;
    const std::vector<std::string>* bytes;
  } ways[] = {{"CODAVERT", &ours}, {"ncurses", &curses}, {"naive", &naive}};
  for (const auto& way : ways) {
    const std::string bad = Unfaithful(steps, *way.bytes);
    std::printf("  %-9s on an emulated terminal: %s\n", way.name,
                bad.empty() ? "every screen right" : ("wrong at" + bad).c_str());
  }
  std::printf("\n");
}

// One row of the timing table.
void PrintTimes(const char* what, const Samples& s) {
  std::printf("  %-44s %9.2f %9.2f %6zu\n", what, s.Median(), s.Worst(), s.values.size());
}

// A row of the timing table: the ratio of the medians of two of its rows.
void PrintMedianRatio(const char* what, const Samples& a, const Samples& b) {
  std::printf("  %-44s %9s\n", what, Ratio(a.Median(), b.Median()).c_str());
}

// What a code page other than 437 costs at the start, in the process: the
// page's characters and its EBCDIC column made from iconv, beside the
// built-in page, which costs a lookup.
void PrintCodePageFigures() {
  constexpr int kRuns = 200;
  Samples built_in, built, column;
  for (int i = 0; i < kRuns; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    const PcPage& cp437 = PcPage::Default();
    auto t1 = std::chrono::steady_clock::now();
    const PcPage cp866 = PcPage::Build(*FindPage(kPcPages, "866"));
    auto t2 = std::chrono::steady_clock::now();
    const EbcdicCodes codes = EbcdicCodesOf(cp866, *FindPage(kEbcdicPages, "1047"));
    auto t3 = std::chrono::steady_clock::now();
    const auto us = [](auto a, auto b) {
      return std::chrono::duration<double, std::micro>(b - a).count();
    };
    built_in.values.push_back(us(t0, t1));
    built.values.push_back(us(t1, t2));
    column.values.push_back(us(t2, t3));
    if (!cp437.IsDefault() || !codes['['] || cp866.IsDefault()) std::abort();
  }
  std::printf("Code pages at the start, in the process\n\n");
  std::printf("  %-44s %9s %9s %6s\n", "time, us", "median", "worst", "runs");
  PrintTimes("page 437, built in", built_in);
  PrintTimes("page 866 built from iconv", built);
  PrintTimes("its EBCDIC column for 1047", column);
  std::printf("\n");
}

// The file screen beside the main screen, in turn: a file of any size is
// to open as fast as the main screen comes. False when a run went wrong.
bool PrintFileScreenFigures(int runs) {
  const FileScreenFigures file = MeasureFileScreen(runs);
  PrintTimes("start to the first main screen", file.main_screen);
  PrintTimes("start to the first file screen, 1 GB file", file.file_screen);
  PrintTimes("  the same, a sparse file of 64 GB", file.sparse_file_screen);
  PrintTimes("PgDn on the 1 GB file: to its last byte", file.page_down);
  PrintMedianRatio("file screen (1 GB) / main screen (medians)", file.file_screen,
                   file.main_screen);
  if (!file.problem.empty()) std::printf("  file screen: %s\n", file.problem.c_str());
  return file.problem.empty();
}

// The live figures of the real program.
void PrintLiveFigures() {
  const int runs = static_cast<int>(EnvNumber("CODAVERT_BENCH_RUNS", 30));
  const double idle_seconds = EnvNumber("CODAVERT_BENCH_IDLE_SECONDS", 60);
  const int flood_keys = static_cast<int>(EnvNumber("CODAVERT_BENCH_FLOOD_KEYS", 100000));

  std::printf("The program on a pseudo-terminal (TERM=%s)\n\n", kTerm);
  std::printf("  %-44s %9s %9s %6s\n", "time, ms", "median", "worst", "runs");
  const StartupFigures start = MeasureStartup(runs);
  PrintTimes("start to the start screen's last byte", start.start_screen);
  PrintTimes("key to the first main screen's last byte", start.main_screen);
  PrintTimes("start to the first main screen (the two)", start.total);
  PrintTimes("yardstick: start to its screen's last byte", start.yardstick);
  PrintMedianRatio("first main screen / yardstick (medians)", start.total, start.yardstick);
  PrintTimes("replay: a static program, the same bytes", start.replay);
  PrintMedianRatio("first main screen / replay (medians)", start.total, start.replay);
  if (!start.problem.empty()) std::printf("  start-up: %s\n", start.problem.c_str());
  const StartupFigures answered = MeasureStartup(runs, true);
  PrintTimes("  the same, the terminal answering its queries", answered.total);
  PrintTimes("  yardstick, in turn with these", answered.yardstick);
  PrintMedianRatio("  first main screen / yardstick (medians)", answered.total, answered.yardstick);
  if (!answered.problem.empty()) std::printf("  start-up: %s\n", answered.problem.c_str());
  PrintFileScreenFigures(runs);
  // Another code page is built from iconv at the start: its cost beside the
  // built-in 437, in turn with the default start so both see the same machine.
  const StartupFigures default_page = MeasureStartup(runs);
  const StartupFigures other_page = MeasureStartup(runs, false, "866");
  PrintTimes("start to the start screen, code page 437", default_page.start_screen);
  PrintTimes("  the same, --codepage=866 (built at start)", other_page.start_screen);
  std::printf("  %-44s %9.2f\n", "  its cost: the difference of the medians",
              other_page.start_screen.Median() - default_page.start_screen.Median());
  if (!other_page.problem.empty()) std::printf("  code page 866: %s\n", other_page.problem.c_str());
  if (start.spoiled > 0)
    std::printf("  (%d start-up runs left out: %s)\n", start.spoiled, kSpoiled);

  const KeyFigures keys = MeasureKeys(runs);
  PrintTimes("N: key to the last byte of its update", keys.next);
  PrintTimes("X: key to the last byte of the hex chart", keys.chart);
  PrintTimes("Esc out of the hex chart: to the last byte", keys.leave_chart);
  const KeyFigures protocol = MeasureKeys(runs, true);
  PrintTimes("  the same, keyboard protocol (CSI 27 u)", protocol.leave_chart);
  if (!protocol.problem.empty()) std::printf("  keyboard protocol: %s\n", protocol.problem.c_str());
  if (!keys.problem.empty()) std::printf("  keys: %s\n", keys.problem.c_str());
  if (keys.spoiled > 0) std::printf("  (%d key sessions cut short: %s)\n", keys.spoiled, kSpoiled);
  std::printf("\n  %-44s %9s %9s\n", "bytes on the terminal", "median", "most");
  std::printf("  %-44s %9.0f %9.0f\n", "start-up, to the start screen", start.start_bytes.Median(),
              start.start_bytes.Worst());
  std::printf("  %-44s %9.0f %9.0f\n", "N", keys.next_bytes.Median(), keys.next_bytes.Worst());
  std::printf("  %-44s %9.0f %9.0f\n", "X", keys.chart_bytes.Median(), keys.chart_bytes.Worst());
  std::printf("  %-44s %9.0f %9.0f\n", "Esc out of the hex chart", keys.leave_bytes.Median(),
              keys.leave_bytes.Worst());

  std::printf("\n  %-44s %9s %9s\n", "resident memory (VmRSS), KB", "median", "most");
  std::printf("  %-44s %9.0f %9.0f\n", "CODAVERT on its first main screen", start.rss_kb.Median(),
              start.rss_kb.Worst());
  std::printf("  %-44s %9.0f %9.0f\n", "yardstick on its screen", start.yardstick_rss_kb.Median(),
              start.yardstick_rss_kb.Worst());

  const FloodFigures ours = MeasureFlood(flood_keys);
  const FloodFigures yard = MeasureYardstickFlood(flood_keys);
  std::printf("\n  a flood of %d N, written as fast as the terminal takes them\n", flood_keys);
  std::printf("  %-24s %9s %9s %9s %9s %9s %9s\n", "", "seconds", "keys/s", "bytes", "bytes/key",
              "RSS KB", "after");
  for (const auto& [name, f] : {std::pair{"CODAVERT", &ours}, std::pair{"yardstick", &yard}}) {
    std::printf("  %-24s %9.3f %9.0f %9llu %9.2f %9ld %9ld\n", name, f->seconds, f->KeysPerSecond(),
                static_cast<unsigned long long>(f->bytes), f->BytesPerKey(), f->rss_before_kb,
                f->rss_after_kb);
    if (!f->problem.empty()) std::printf("  %s: %s\n", name, f->problem.c_str());
  }
  std::printf("  %-24s %9s\n", "keys/s, CODAVERT/yardstick",
              Ratio(ours.KeysPerSecond(), yard.KeysPerSecond()).c_str());

  const std::vector<IdleFigures> idle = MeasureIdle(idle_seconds);
  std::printf(
      "\n  idle for %.0f s, side by side (wake-ups: voluntary context switches, each a\n"
      "  wait that ended; CPU counted in steps of %.2f s)\n",
      idle_seconds, 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK)));
  std::printf("  %-34s %9s %9s %9s %9s\n", "waiting on", "wake-ups", "pre-empt", "CPU s", "bytes");
  for (const IdleFigures& f : idle) {
    std::printf("  %-34s %9ld %9ld %9.2f %9llu\n", f.screen.c_str(), f.wakeups, f.preempted,
                f.cpu_seconds, static_cast<unsigned long long>(f.bytes));
    if (!f.problem.empty()) std::printf("  %s: %s\n", f.screen.c_str(), f.problem.c_str());
  }
  std::printf(
      "  peak resident memory (VmHWM): %ld KB after the key runs, %ld KB after the flood, %ld KB "
      "after idling\n",
      keys.peak_kb, ours.peak_kb, idle.empty() ? 0L : idle.front().peak_kb);
}

}  // namespace

}  // namespace codavert::bench

// Prints the reports.
int main(int argc, char** argv) {
  // "file": the file screen's figures alone.
  if (argc > 1 && std::string(argv[1]) == "file") {
    std::printf("  %-44s %9s %9s %6s\n", "time, ms", "median", "worst", "runs");
    return codavert::bench::PrintFileScreenFigures(
               static_cast<int>(codavert::bench::EnvNumber("CODAVERT_BENCH_RUNS", 30)))
               ? 0
               : 1;
  }
  // "query": the query figures alone.
  if (argc > 1 && std::string(argv[1]) == "query") {
    codavert::bench::PrintQueryFigures();
    return 0;
  }
  // "pages": the figures across pages alone.
  if (argc > 1 && std::string(argv[1]) == "pages") {
    codavert::bench::PrintPagesFigures();
    return 0;
  }
  // "dump": the dump figures alone.
  if (argc > 1 && std::string(argv[1]) == "dump") {
    codavert::bench::PrintDumpFigures();
    return 0;
  }
  codavert::bench::PrintOutputBytes();
  std::fflush(stdout);
  codavert::bench::PrintDecoderFigures();
  std::fflush(stdout);
  codavert::bench::PrintCodePageFigures();
  std::fflush(stdout);
  codavert::bench::PrintLiveFigures();
  std::fflush(stdout);
  codavert::bench::PrintQueryFigures();
  std::fflush(stdout);
  codavert::bench::PrintPagesFigures();
  std::fflush(stdout);
  codavert::bench::PrintDumpFigures();
  return 0;
}
