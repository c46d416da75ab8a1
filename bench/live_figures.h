// Figures of the real program on a pseudo-terminal: start-up time, the time
// from a key to the last byte of its update, idle CPU time, wake-ups and
// memory, and a flood of keys; beside them the same figures of the
// yardstick, a minimal ncursesw program that draws one full screen and
// counts N keys. Nothing is asserted; a run that does not reach the
// expected screen is reported instead of measured.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace codavert::bench {

// Figures of many runs (milliseconds, or bytes).
struct Samples {
  std::vector<double> values;
  // The median, and the slowest run (0 without runs).
  double Median() const;
  double Worst() const;
};

// From the start of the program: to the last byte of the start screen, from
// the key that dismisses it to the last byte of the first main screen, and
// the two together; the yardstick's start to the last byte of its screen,
// in runs taken in turn with the program's. Resident memory (VmRSS, KB) of
// the program on its main screen and of the yardstick on its screen.
struct StartupFigures {
  Samples start_screen;
  Samples main_screen;
  Samples total;
  Samples yardstick;
  // A static program writing the bytes the program sent, the start screen's
  // and after a key the main screen's: from its start to their last byte.
  Samples replay;
  Samples rss_kb;
  Samples yardstick_rss_kb;
  // Bytes the program sent up to the start screen's last one: its frame,
  // the queries and the input modes.
  Samples start_bytes;
  // Runs left out because the emulator lost a character split between two
  // reads of the terminal.
  int spoiled = 0;
  std::string problem;  // empty when every run reached its screens
};
// With answering, on a terminal that answers the program's queries (as
// every real one answers the device attributes); without, on one that
// answers nothing, which start-up waits for a bounded time. A PC code page
// other than "" (the default, built in) is built from iconv at the start.
StartupFigures MeasureStartup(int runs, bool answering = false, std::string_view codepage = "");

// The file screen of --open beside the plain start, in runs taken in turn:
// from the start to the last byte of the first main screen (start screen, a
// key, main screen); from the start to the last byte of the first file
// screen on a file of 1 GB, and on a sparse one of 64 GB; PgDn on the 1 GB
// file to the last byte of its update.
struct FileScreenFigures {
  Samples main_screen;
  Samples file_screen;
  Samples sparse_file_screen;
  Samples page_down;
  int spoiled = 0;
  std::string problem;  // empty when every run reached its screens
};
// The files are made in a temporary directory and removed afterwards; the
// 1 GB one is written whole (mb megabytes of it), the 64 GB one is sparse.
FileScreenFigures MeasureFileScreen(int runs, int mb = 1024);

// From a key written to the terminal to the last byte of its update, for
// Next on the main screen, X (the hex chart) and Esc out of the chart; and
// the bytes of each update. Runs that a clock minute change falls into are
// left out.
struct KeyFigures {
  Samples next, chart, leave_chart;
  Samples next_bytes, chart_bytes, leave_bytes;
  long peak_kb = 0;  // the program's peak resident memory (VmHWM)
  int spoiled = 0;   // as for the start-up
  std::string problem;
};
// With keyboard_protocol, on a terminal that has the keyboard protocol.
KeyFigures MeasureKeys(int runs, bool keyboard_protocol = false);

// CPU time of the program waiting on a screen for the given time, the
// bytes it writes meanwhile, the times it is woken (its voluntary context
// switches: each wait it ends) and the times it is pre-empted while
// running.
struct IdleFigures {
  // The screen it waits on.
  std::string screen;
  double seconds = 0;
  double cpu_seconds = 0;
  std::uint64_t bytes = 0;
  long wakeups = 0;
  long preempted = 0;
  long peak_kb = 0;
  std::string problem;
};
// The main screen first (where the clock line turns each minute), then the
// screens on which nothing changes with time and the too-small terminal's
// message, all waiting side by side for the same time.
std::vector<IdleFigures> MeasureIdle(double seconds);

// A flood of N keys written to the terminal as fast as it takes them, from
// the main screen (the yardstick: its screen): the time from the first key
// to the last byte of the screen after the last, the bytes sent meanwhile,
// and resident memory (KB) before and after.
struct FloodFigures {
  int keys = 0;
  double seconds = 0;
  std::uint64_t bytes = 0;
  long rss_before_kb = 0;
  long rss_after_kb = 0;
  long peak_kb = 0;
  std::string problem;
  double KeysPerSecond() const { return seconds > 0 ? keys / seconds : 0; }
  double BytesPerKey() const { return keys > 0 ? static_cast<double>(bytes) / keys : 0; }
};
FloodFigures MeasureFlood(int keys);
FloodFigures MeasureYardstickFlood(int keys);

}  // namespace codavert::bench
