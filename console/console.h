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

#include "console/base/error.h"
#include "console/base/key_codes.h"
#include "console/files/field_reader.h"
#include "console/model/screen.h"
#include "console/printer/printer_line.h"
#include "console/printer/printer_ports.h"

namespace codavert {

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
