// The console: every screen, key, clock, sound, file, printer and command
// operation the program uses. Screen operations act on the shared screen
// model; the machine operations are supplied by a concrete console (the
// terminal, or the scripted console of the tests). A failed operation throws
// ConsoleError with the program's error number.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/fields.h"
#include "console/printer.h"
#include "console/printer_line.h"
#include "console/screen.h"

namespace codavert {

// Error numbers the console raises.
namespace err {
inline constexpr int kNoInterpreter = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kPastEnd = 62;
}  // namespace err

// A failed console operation, carrying its error number.
class ConsoleError : public std::runtime_error {
 public:
  explicit ConsoleError(int number);
  int number() const { return number_; }

 private:
  int number_;
};

// Key texts: one character, or code 0 followed by a PC scan code.
namespace key {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kBackspace = "\b";
inline constexpr std::string_view kTab = "\t";
// The two-character text of an extended key with the given scan code.
inline std::string Extended(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}
}  // namespace key

// PC scan codes of the extended keys.
namespace scan {
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
}  // namespace scan

class Console {
 public:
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
  // n copies of one character.
  static std::string RepeatText(int n, char ch);
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // --- Keyboard, sound, clock ---
  // The waiting key: "" when none, one character, or code 0 and a scan code.
  virtual std::string ReadKey() = 0;
  virtual void Beep() = 0;
  // Plays a tone of the given frequency for ticks of 1/18.2 s.
  virtual void Tone(int hertz, double ticks) = 0;
  // Time of day as HH:MM:SS.
  virtual std::string ClockTime() = 0;
  // Date as MM-DD-YYYY.
  virtual std::string ClockDate() = 0;

  // --- Files ---
  // Opens a data file as file 1: the current directory first, then the
  // data directory.
  void OpenInput(std::string_view name);
  std::string ReadField();
  bool AtEnd();
  void CloseAll();
  void DeleteFile(std::string_view name);
  // Where OpenInput looks for a bare name missing from the current directory.
  void SetDataDir(std::string dir) { data_dir_ = std::move(dir); }

  // --- Current directory ---
  // The current directory; ConsoleError 53 when it cannot be read (it has
  // been removed, or a directory above it cannot be searched).
  std::string CurrentDirectory();
  // Makes dir the current directory; ConsoleError 53 when it cannot.
  void ChangeDirectory(std::string_view dir);

  // --- Command interpreter ---
  virtual void RunCommand(std::string_view line) = 0;

  // --- Printer ---
  // Each throws ConsoleError 24, 25 or 27 when the printer fails.
  void PrinterText(std::string_view cp437);
  void PrinterLine(std::string_view cp437);
  void PrinterTab(int column);
  void PrinterSpaces(int count);
  // The printout is over: closes the printer job (throwing ConsoleError when
  // that fails) and puts the print column back to 1.
  void PrinterEndJob();
  // The printout was cut short: closes the job quietly, print column 1.
  void PrinterAbandonJob() noexcept;
  // Where the printer's bytes go.
  void SetPrinter(std::unique_ptr<PrinterPort> port) { printer_port_ = std::move(port); }
  PrinterPort* printer() { return printer_port_.get(); }

 protected:
  // Counts file and printer operations, so a concrete console can tell a
  // loop that only polls the keyboard from one that does other work.
  std::uint64_t activity() const { return activity_; }
  void NoteActivity() { ++activity_; }

 private:
  // Sends bytes to the printer port (a missing port times out).
  void PrinterSend(std::string_view bytes);

  Screen screen_;
  std::unique_ptr<FieldReader> file_;
  std::string data_dir_;
  PrinterLineState printer_;
  std::unique_ptr<PrinterPort> printer_port_;
  std::uint64_t activity_ = 0;
};

}  // namespace codavert
