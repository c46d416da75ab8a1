// The end-to-end harness: runs a program (normally the real CODAVERT) under a
// pseudo-terminal of 25 rows by 80 columns, feeds everything it writes into a
// terminal emulator (libvterm) and answers questions about the emulated
// screen, the cursor, the terminal's modes and the program's end. It also
// builds the screen the program draws on the scripted console after the same
// keys, and compares the two cell by cell.
//
// Typical use:
//
//   PtySession s;                                  // starts CODAVERT
//   ASSERT_TRUE(s.WaitFor([&] { return s.RowText(23).find("Strike") !=
//                                      std::string::npos; })) << s.Dump();
//   s.Send(" ");
//   EXPECT_EQ(WaitForScreen(s, ScriptedScreen({" "})), "");
//
// Nothing here uses GoogleTest: failures come back as texts (empty when all
// is well) so that the benchmarks can use the harness too. Every wait has a
// generous timeout and is a wait, never a measurement.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/model/screen.h"
#include "ui/clock_line.h"

namespace codavert::e2e {

using namespace std::chrono_literals;

// How long a wait lasts before it gives up.
inline constexpr std::chrono::milliseconds kTimeout = 10s;

// A colour as the emulated terminal holds it.
struct TermColor {
  enum class Kind { kDefault, kIndexed, kRgb };
  Kind kind = Kind::kDefault;
  int index = 0;                     // palette index, for kIndexed
  std::uint8_t r = 0, g = 0, b = 0;  // for kRgb

  // A palette colour (0..255).
  static TermColor Indexed(int i) { return {Kind::kIndexed, i, 0, 0, 0}; }
  // A direct colour.
  static TermColor Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {Kind::kRgb, 0, red, green, blue};
  }
  friend bool operator==(const TermColor&, const TermColor&) = default;
};

// The colour as text ("default", "idx 6", "rgb AA5500") for messages.
std::string Describe(const TermColor& c);

// One cell of the emulated screen.
struct TermCell {
  std::string glyph;  // UTF-8; an empty cell reads as a space
  TermColor fg;
  TermColor bg;
  bool blink = false;
  bool bold = false;
  bool underline = false;
};

// How a session starts its program.
struct LaunchOptions {
  // The program and its arguments (argv[1..]).
  std::string program = CODAVERT_BIN;
  std::vector<std::string> args;
  // The shell command to run through /bin/sh -c instead of the program
  // (for checking the harness itself); empty: run the program.
  std::string shell_command;
  // TERM of the child.
  std::string term = "xterm-256color";
  // Further environment variables; they replace defaults of the same name.
  // The defaults are TERM, LANG=C.UTF-8, CODAVERT_DATADIR (the shipped
  // data), CODAVERT_SOUND=off, HOME and PATH. A value of std::nullopt
  // removes the variable.
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  // Files written into the working directory before the start.
  std::vector<std::pair<std::string, std::string>> files;
  // Whether the terminal reads UTF-8; without it, it is a terminal of
  // ISO-8859-1, each byte Latin 1's character.
  bool utf8 = true;
  // Window size.
  int rows = kRows;
  int cols = kCols;
  // Whether the emulator's answers to the program's queries (device
  // attributes, cursor reports) are sent back; off, the terminal stays
  // silent.
  bool answer_queries = false;
  // The terminal has the keyboard protocol: it answers the query for its
  // flags (and then the device attributes query, when answer_queries does
  // not have the emulator answer it).
  bool keyboard_protocol = false;
  // Standard input, or standard output, is /dev/null instead of the
  // terminal.
  bool stdin_not_terminal = false;
  bool stdout_not_terminal = false;
  // Runs the program as a shell with job control runs it: in a process
  // group of its own, in the foreground of the terminal, under a session
  // leader that waits for it and ends as it ends. Only then can the program
  // stop itself on SIGTSTP.
  bool job_control = false;
};

// The wait status of an ended child, as waitpid gives it.
struct ExitStatus {
  int raw = 0;
  bool exited() const;
  int code() const;  // exit code when exited()
  bool signaled() const;
  int signal() const;  // terminating signal when signaled()
};
// "exit 0", "signal 15" for messages.
std::string Describe(const ExitStatus& st);

// One program on a pseudo-terminal, read by a terminal emulator.
class PtySession {
 public:
  // Opens the pseudo-terminal, sets known cooked modes on it, makes a
  // temporary working directory and starts the program. Throws
  // std::runtime_error when any of that fails.
  explicit PtySession(LaunchOptions options = {});
  // Kills the child if it still runs, and removes the working directory.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types bytes on the terminal's keyboard.
  void Send(std::string_view bytes);
  // Reads the program's output for the given time (pacing, not measuring).
  void Pump(std::chrono::milliseconds duration);
  // Reads output until pred() holds; false when the timeout passed first
  // (the caller reports Dump()).
  bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout = kTimeout);
  // Reads output until nothing has come for the quiet time (or the timeout).
  void WaitQuiet(std::chrono::milliseconds quiet = 200ms,
                 std::chrono::milliseconds timeout = kTimeout);

  // A row (1..rows) of the emulated screen as UTF-8, empty cells as spaces.
  std::string RowText(int row) const;
  // The whole screen, one line per row.
  std::string ScreenText() const;
  // The cell at row 1..rows, column 1..cols.
  TermCell Cell(int row, int col) const;
  // Cursor position, 1-based, and visibility.
  int CursorRow() const;
  int CursorCol() const;
  bool CursorVisible() const;
  // True when the emulator's current pen is the terminal's default one:
  // default colours, no bold, blink, underline or reverse.
  bool PenIsDefault() const;
  // True when the terminal is left in application cursor-key mode.
  bool CursorKeysApplication();
  // The emulator's answer to a query (a mode or status request), as the
  // program would get it; nothing reaches the program.
  std::string Ask(std::string_view query);
  // The terminal's modes another program may set, as text: the DEC private
  // modes (origin, reverse video, auto-wrap, cursor keys, bracketed paste,
  // mouse and focus reports, alternate screen), the scroll region, the
  // cursor's shape and the keypad's mode. Compare two readings.
  std::string ModesText();
  // True when the emulator shows its alternate screen.
  bool AltScreen() const { return alt_screen_; }
  // Number of bells rung.
  int bells() const { return bells_; }

  // Changes the window size, as a terminal window does when resized (the
  // program gets SIGWINCH).
  void Resize(int rows, int cols);

  // Sends a signal to the child (to the program, under job control).
  void SendSignal(int sig);
  // True while the program is stopped.
  bool Stopped() const;
  // The terminal goes away: the pseudo-terminal's master side is closed.
  // Nothing more is read from the program afterwards.
  void CloseTerminal();
  // Writes bytes to the emulated screen, as another program on the same
  // terminal would (a shell's job report while the program is stopped).
  void Inject(std::string_view bytes);
  // Waits for the child to end, reading its output meanwhile.
  std::optional<ExitStatus> WaitExit(std::chrono::milliseconds timeout = kTimeout);
  // True while the child has not ended.
  bool Running();
  pid_t pid() const { return pid_; }
  // User plus system CPU time the running child has used, in seconds.
  double CpuSeconds() const;

  // The modes set on the terminal before the start, and the modes now.
  const termios& initial_modes() const { return initial_modes_; }
  termios CurrentModes() const;

  // Bytes read from the program so far, and since the last call.
  std::uint64_t bytes_read() const { return bytes_read_; }
  std::uint64_t TakeBytes();
  // When the last byte from the program was read (the start, before any).
  std::chrono::steady_clock::time_point last_byte_time() const { return last_byte_time_; }
  // Everything the program wrote to the terminal, and to standard error.
  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }
  // The working directory of the child.
  const std::filesystem::path& workdir() const { return workdir_; }

  // The screen, cursor and standard error, for failure messages.
  std::string Dump() const;

 private:
  struct Emulator;
  // Reads what is there, waiting at most the given time for the first byte.
  // True when anything was read.
  bool ReadOnce(std::chrono::milliseconds wait);
  // Answers the keyboard protocol's query in bytes from the program, and
  // follows its pushes and pops.
  void AnswerKeyboardProtocol(std::string_view bytes);
  void Start(const LaunchOptions& options);

  LaunchOptions options_;
  std::unique_ptr<Emulator> emu_;
  int master_ = -1;
  int slave_ = -1;
  int err_read_ = -1;
  pid_t pid_ = -1;
  // The program itself: pid_, or its child under job control.
  pid_t job_pid_ = -1;
  std::optional<ExitStatus> status_;
  termios initial_modes_{};
  std::filesystem::path workdir_;
  std::uint64_t bytes_read_ = 0;
  std::uint64_t bytes_taken_ = 0;
  std::chrono::steady_clock::time_point last_byte_time_ = std::chrono::steady_clock::now();
  std::string output_;
  // Bytes read but not yet given to the emulator (an unfinished character).
  std::string unfed_;
  std::string errors_;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  int bells_ = 0;
  // Keyboard protocol flags pushed and not yet popped.
  int keyboard_flags_pushed_ = 0;
  // Where the emulator's answers go while the harness probes it.
  std::string* probe_ = nullptr;
};

// How the program is expected to show the DOS colours.
enum class Palette {
  kAnsi16,  // the 16 ANSI colours (xterm-256color and the like)
  kAnsi8,   // 8 ANSI colours, bold for the bright half
  kVga,     // the VGA palette as direct colours (COLORTERM=truecolor)
  kNone,    // no colours at all, bold for the bright half
};

// The terminal colour of a DOS foreground 0..15 and background 0..7.
TermColor ExpectedFg(int dos, Palette palette);
TermColor ExpectedBg(int dos, Palette palette);
// Whether a cell of the DOS foreground shows bold.
bool ExpectedBold(int dos, Palette palette);
// Whether a cell of the DOS foreground that shows a glyph is underlined.
bool ExpectedUnderline(int dos, Palette palette);

// The screen the program draws on the scripted console (clock at 12:00 on
// 01-01-2026) when it is given these keys and then waits, or after it ends.
// The data files come from data_dir; empty: the shipped data.
Screen ScriptedScreen(const std::vector<std::string>& keys, const std::string& data_dir = "");

// The width of the clock line's time and date fields, which stand where
// kClockRow, kTimeCol and kDateCol place them.
inline constexpr int kClockWidth = 8;

// What a comparison of screens takes in.
struct Compare {
  Palette palette = Palette::kAnsi16;
  // Skip the clock's time and date fields.
  bool skip_clock = true;
  // Compare the cursor's visibility (and its place when it is shown).
  bool cursor = true;
  // The glyph (UTF-8) the terminal shows for a code; empty: the code page
  // 437 glyph.
  std::function<std::string(std::uint8_t)> glyph{};
};

// The cells where the emulated screen differs from the expected one, as
// text; empty when they agree. Glyphs, colours, blink, bold and underline
// are compared (only the background for blank cells, whose foreground
// cannot be seen).
std::string ScreenDifferences(const PtySession& s, const Screen& expected, Compare how = {});
// Reads output until the screen agrees with the expected one; the
// differences (and a dump) when it never does.
std::string WaitForScreen(PtySession& s, const Screen& expected, Compare how = {},
                          std::chrono::milliseconds timeout = kTimeout);
// Checks the clock fields' form ("hh:mm am" with a leading space for hours
// 1..9, "mm/dd/yy"); empty when both are well formed.
std::string ClockFieldProblems(const PtySession& s);

// Reads output until the start screen's "Strike any key to continue" shows;
// false when it never does.
bool WaitForStartScreen(PtySession& s);
// Waits for the start screen, dismisses it with a space and waits for the
// main screen (compared as how says); empty when all went well, else what
// went wrong.
std::string StartToMainScreen(PtySession& s, Compare how = {});

// What the program left changed on the terminal after it ended: the modes
// set before the start, the cursor shown, the default colours, normal
// cursor keys, the normal screen, synchronized updates ended; empty when
// everything is as it was.
std::string LeftChanged(PtySession& s);

// The differences between two sets of terminal modes (flags, control
// characters, speed); empty when they are the same.
std::string ModeDifferences(const termios& before, const termios& after);

}  // namespace codavert::e2e
