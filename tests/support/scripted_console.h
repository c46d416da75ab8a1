// A console for tests: keys come from a script, the clock is settable, and
// beeps, tones, printer bytes and commands are recorded; files are the
// machine's. It shares the facade and the screen model with the terminal
// console, and only its parts differ.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "console/console.h"

namespace codavert {

// Thrown by ReadKey when the script has run out: the test's way to stop the
// program wherever it waits.
struct ScriptExhausted : std::exception {
  const char* what() const noexcept override { return "key script exhausted"; }
};

class ScriptedConsole : public Console {
 public:
  // A step of the script: a key text ("" is one empty read), a mouse
  // event, a whole read (a glyph), or an action run when a key read reaches it. Every key read
  // takes one key text or mouse event, whether it may wait or not.
  using Step = std::variant<std::string, MouseEvent, Input, std::function<void()>>;

  ScriptedConsole();

  // Appends keys to the script.
  ScriptedConsole& Keys(std::initializer_list<std::string> keys);
  ScriptedConsole& Key(std::string key);
  // Appends a character typed as itself whose code is a control key's too
  // (Input::glyph): ♪ typed on the keyboard is Glyph("\r").
  ScriptedConsole& Glyph(std::string code);
  // Appends a character typed that the page has no code for
  // (Input::uncoded).
  ScriptedConsole& Uncoded();
  // Appends a mouse event; a left press at a cell; the wheel turned.
  ScriptedConsole& Mouse(MouseEvent event);
  ScriptedConsole& Click(int row, int col);
  ScriptedConsole& Wheel(MouseAction turn);
  // Appends an action (a screen check, a clock change) to the script.
  ScriptedConsole& Then(std::function<void()> action);

  // The screen as text: 25 lines of 80 UTF-8 glyphs.
  std::string ScreenText() const;
  // One row (1..25) as UTF-8 glyphs.
  std::string RowText(int row) const;

  std::string time = "12:00:00";
  std::string date = "01-01-2026";
  int beeps = 0;
  int key_reads = 0;
  // Key reads that were not to wait (KeyWait::kNone): a loop that does other
  // work between them.
  int key_polls = 0;
  std::vector<std::pair<int, double>> tones;
  // Every byte sent to the printer.
  const std::string& printed() const { return record_.bytes; }
  std::vector<std::string> commands;
  // Called by RunCommand with the command line (to write output, change
  // directory or throw); nothing happens when empty.
  std::function<void(std::string_view)> on_command;
  // When on_command is empty: RunCommand runs the line for real with the
  // command runner, its output captured and written onto the screen from
  // the cursor (scrolling rows 1..24 like a console).
  bool run_commands = false;
  // The shell an empty line starts when commands run for real ("": $SHELL,
  // else /bin/sh).
  std::string interactive_shell;
  // Makes the printer fail with the error number once it holds that many
  // bytes (0: never fails).
  void FailPrinterAt(std::size_t bytes, int error);
  // Number of printer jobs ended.
  int printer_jobs() const { return record_.jobs; }

 private:
  // The parts, working on the fields above.
  class ScriptedKeyboard;
  class ScriptedClock;
  class ScriptedSound;
  class ScriptedCommandRunner;

  Input NextScriptedInput(KeyWait wait);
  void RunScriptedCommand(std::string_view line);

  // What the printer received; it stays readable when a test gives the
  // console another printer.
  struct Recording {
    std::string bytes;
    int jobs = 0;
    int error = 0;
    std::size_t fail_at = 0;
  };
  // The printer: records bytes and fails on request.
  struct RecordingPort : PrinterPort {
    explicit RecordingPort(Recording& r) : record(r) {}
    void Send(std::string_view bytes) override;
    void EndJob() override { ++record.jobs; }
    void AbandonJob() noexcept override { ++record.jobs; }
    Recording& record;
  };
  Recording record_;
  std::deque<Step> script_;
};

}  // namespace codavert
