// The console: every screen, key, clock, sound, file, printer and command
// operation the program uses, in one facade. Screen operations act on the
// screen model, which the facade owns; the printer's line discipline is the
// facade's too. Everything that reaches the machine is a part: the keyboard,
// the clock, the sound, the data files, the printer port and the command
// runner, each replaceable on its own. A concrete console (the terminal, or
// the scripted console of the tests) installs them. A failed operation
// throws ConsoleError with the program's error number.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/base/error.h"
#include "console/base/input.h"
#include "console/base/key_codes.h"
#include "console/files/data_files.h"
#include "console/files/field_reader.h"
#include "console/model/screen.h"
#include "console/printer/printer_line.h"
#include "console/printer/printer_ports.h"

namespace codavert {

// How long a key read may wait for a key.
enum class KeyWait {
  // Not at all: the key that is waiting, if any.
  kNone,
  // Until the clock's next minute at most (or the system clock being set),
  // so that a loop that waits for a key (and keeps the clock line, which
  // shows minutes, on the screen) sleeps instead of spinning.
  kUntilNextMinute,
  // Until input, a resize or a signal, however long: for a screen on which
  // nothing changes with time.
  kWithoutLimit,
};

// The keyboard and the mouse. A key is one character, or code 0 and a scan
// code; "" is no key. A mouse event comes instead of a key.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual Input ReadInput(KeyWait wait) = 0;
  // Typed characters come as their codes in page from now on (page 437
  // until then); the page outlives the keyboard.
  virtual void UseCodePage(const PcPage& /*page*/) {}
};

// The time of day and the date.
class WallClock {
 public:
  virtual ~WallClock() = default;
  // HH:MM:SS.
  virtual std::string Time() = 0;
  // MM-DD-YYYY.
  virtual std::string Date() = 0;
  // Milliseconds on a clock that only goes forward (from any start), for
  // telling a double click from two clicks; the system's monotonic clock
  // unless a clock of the tests replaces it.
  virtual std::int64_t Milliseconds();
};

// The bell and tones.
class Sound {
 public:
  virtual ~Sound() = default;
  virtual void Beep() = 0;
  // A tone of the given frequency for ticks of 1/18.2 s; returns when it
  // has played.
  virtual void Tone(int hertz, double ticks) = 0;
};

// The command interpreter.
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs a command line (an empty line: an interactive shell) and waits
  // for it. The line is UTF-8 text: the characters the line typed on the
  // screen shows (a code's glyph in the chosen PC page, a control key's code
  // the control the screen acts on); the interpreter gets them in its own
  // character set.
  virtual void Run(std::string_view line) = 0;
  // A name the interpreter gives (its current directory) as UTF-8 text: the
  // name is in the interpreter's character set.
  virtual std::string NameAsUtf8(std::string_view name) { return std::string(name); }
};

class Console {
 public:
  // A console with disk files (no data directory) and no printer; the
  // keyboard, clock, sound and command runner come from the concrete
  // console, which installs them when it is made.
  Console();
  virtual ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- Screen (the model; shown by the concrete console) ---
  void SetColor(std::optional<int> fg, std::optional<int> bg = std::nullopt);
  void Locate(std::optional<int> row, std::optional<int> col = std::nullopt,
              std::optional<bool> visible = std::nullopt);
  void ClearScreen();
  void PutText(std::string_view cp437);
  void PutLine(std::string_view cp437);
  // Writes codes that stand for their own characters (a code's character
  // view, a chart's glyphs): shown in the chosen PC page, where PutText
  // shows code page 437.
  void PutCodes(std::string_view codes);
  // Writes codes as their glyphs in the chosen PC page, none acted on.
  void PutGlyphs(std::string_view codes) { screen_.PutGlyphs(codes); }
  // Chooses the PC page: the one the screen shows PutCodes's cells in, the
  // printer prints PrinterCodes's in and typed characters are read in. The
  // page must outlive the console.
  void UseCodePage(const PcPage& page);
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // --- Keyboard, sound, clock ---
  // The key that is waiting: "" when none, one character, or code 0 and a
  // scan code. Never waits for one.
  // A mouse event reads as no key.
  std::string ReadKey() { return keyboard_->ReadInput(KeyWait::kNone).key; }
  // The next key or mouse event, waiting for it until the clock's next
  // minute at most: no key when the minute (or a setting of the clock) came
  // first. The main loop's key wait, under the clock line, reads through
  // this.
  Input WaitInputUntilNextMinute() { return keyboard_->ReadInput(KeyWait::kUntilNextMinute); }
  // The next key or mouse event, waiting for it however long: no key when a
  // resize or a signal came first. The waits on screens without a clock
  // read through this.
  Input WaitInputWithoutLimit() { return keyboard_->ReadInput(KeyWait::kWithoutLimit); }
  void Beep() { sound_->Beep(); }
  // Plays a tone of the given frequency for ticks of 1/18.2 s.
  void Tone(int hertz, double ticks) { sound_->Tone(hertz, ticks); }
  // Time of day as HH:MM:SS.
  std::string ClockTime() { return clock_->Time(); }
  // Date as MM-DD-YYYY.
  std::string ClockDate() { return clock_->Date(); }
  // Milliseconds on the clock that only goes forward.
  std::int64_t ClockMilliseconds() { return clock_->Milliseconds(); }

  // --- Files ---
  // Opens a data file as file 1: the current directory first, then the
  // data directory.
  void OpenInput(std::string_view name);
  std::string ReadField();
  bool AtEnd();
  void CloseAll();
  // Disk files again, with dir where OpenInput looks for a bare name
  // missing from the current directory.
  void SetDataDir(std::string dir);
  // Where OpenInput looks for a name, in its order, for reports.
  std::vector<std::string> SearchedPaths(std::string_view name) const {
    return files_->SearchedPaths(name);
  }
  // The file the last OpenInput opened, as SearchedPaths names it; "" when
  // it found none.
  std::string OpenedPath() const { return files_->OpenedPath(); }
  // The data files themselves, for a reader that opens its own (the code
  // table's loader).
  DataFiles& files() { return *files_; }
  const DataFiles& files() const { return *files_; }

  // --- Current directory ---
  // The current directory; ConsoleError 53 when it cannot be read (it has
  // been removed, or a directory above it cannot be searched).
  std::string CurrentDirectory() { return files_->CurrentDirectory(); }
  // Makes dir the current directory; ConsoleError 53 when it cannot.
  void ChangeDirectory(std::string_view dir) { files_->ChangeDirectory(dir); }

  // --- Command interpreter ---
  void RunCommand(std::string_view line) { commands_->Run(line); }
  // A directory's name (CurrentDirectory) as the UTF-8 text it stands for in
  // the interpreter's character set.
  std::string InterpreterText(std::string_view name) { return commands_->NameAsUtf8(name); }

  // --- Printer ---
  // Each throws ConsoleError 24, 25 or 27 when the printer fails.
  void PrinterText(std::string_view cp437);
  void PrinterLine(std::string_view cp437);
  // Codes that stand for their own characters, in the chosen PC page.
  void PrinterCodes(std::string_view codes);
  void PrinterTab(int column);
  void PrinterSpaces(int count);
  // The printout is over: closes the printer job (throwing ConsoleError when
  // that fails) and puts the print column back to 1.
  void PrinterEndJob();
  // The printout was cut short: closes the job quietly, print column 1.
  void PrinterAbandonJob() noexcept;
  PrinterPort* printer() { return printer_port_.get(); }

  // --- The parts ---
  void SetKeyboard(std::unique_ptr<Keyboard> keyboard) { keyboard_ = std::move(keyboard); }
  void SetClock(std::unique_ptr<WallClock> clock) { clock_ = std::move(clock); }
  void SetSound(std::unique_ptr<Sound> sound) { sound_ = std::move(sound); }
  // Where the printer's bytes go (none: the printer times out).
  void SetPrinter(std::unique_ptr<PrinterPort> port) { printer_port_ = std::move(port); }
  void SetCommandRunner(std::unique_ptr<CommandRunner> commands) {
    commands_ = std::move(commands);
  }

 private:
  // Beeps once for each bell the screen rang in the last text written.
  void RingBells();
  // The printer port; ConsoleError 24 (a time-out) when there is none.
  PrinterPort& Port();
  // Sends bytes to the printer port.
  void PrinterSend(std::string_view bytes);

  Screen screen_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<WallClock> clock_;
  std::unique_ptr<Sound> sound_;
  std::unique_ptr<DataFiles> files_;
  std::unique_ptr<CommandRunner> commands_;
  std::unique_ptr<FieldReader> file_;
  PrinterLineState printer_;
  std::unique_ptr<PrinterPort> printer_port_;
};

}  // namespace codavert
