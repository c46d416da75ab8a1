// Scripted console: script stepping and recording.
#include "tests/support/scripted_console.h"

#include "console/model/screen_text.h"
#include "console/offscreen/offscreen_console.h"

namespace codavert {

// Replaces the console's keyboard, clock, sound, command runner and printer with parts that replay
// a script or record what they are given. The keyboard, clock, sound and command parts hold a
// reference to the owning console and work on its fields, while the printer port writes into its
// recording. A key read takes steps from the front of the script, running actions on the way, and
// returns at the first key, mouse event or whole read. When none is left it throws
// ScriptExhausted, which unwinds the program from wherever it waits.
class ScriptedConsole::ScriptedKeyboard final : public Keyboard {
 public:
  explicit ScriptedKeyboard(ScriptedConsole& con) : con_(con) {}
  Input ReadInput(KeyWait wait) override { return con_.NextScriptedInput(wait); }

 private:
  ScriptedConsole& con_;
};

class ScriptedConsole::ScriptedClock final : public WallClock {
 public:
  explicit ScriptedClock(ScriptedConsole& con) : con_(con) {}
  std::string Time() override { return con_.time; }
  std::string Date() override { return con_.date; }

 private:
  ScriptedConsole& con_;
};

class ScriptedConsole::ScriptedSound final : public Sound {
 public:
  explicit ScriptedSound(ScriptedConsole& con) : con_(con) {}
  void Beep() override { ++con_.beeps; }
  void Tone(int hertz, double ticks) override { con_.tones.emplace_back(hertz, ticks); }

 private:
  ScriptedConsole& con_;
};

class ScriptedConsole::ScriptedCommandRunner final : public CommandRunner {
 public:
  explicit ScriptedCommandRunner(ScriptedConsole& con) : con_(con) {}
  void Run(std::string_view line) override { con_.RunScriptedCommand(line); }

 private:
  ScriptedConsole& con_;
};

ScriptedConsole::ScriptedConsole() {
  SetKeyboard(std::make_unique<ScriptedKeyboard>(*this));
  SetClock(std::make_unique<ScriptedClock>(*this));
  SetSound(std::make_unique<ScriptedSound>(*this));
  SetCommandRunner(std::make_unique<ScriptedCommandRunner>(*this));
  SetPrinter(std::make_unique<RecordingPort>(record_));
}

void ScriptedConsole::FailPrinterAt(std::size_t bytes, int error) {
  record_.fail_at = bytes;
  record_.error = error;
}

ScriptedConsole& ScriptedConsole::Keys(std::initializer_list<std::string> keys) {
  for (const auto& k : keys) script_.emplace_back(k);
  return *this;
}

ScriptedConsole& ScriptedConsole::Key(std::string key) {
  script_.emplace_back(std::move(key));
  return *this;
}

ScriptedConsole& ScriptedConsole::Glyph(std::string code) {
  script_.emplace_back(Input{std::move(code), std::nullopt, true, false});
  return *this;
}

ScriptedConsole& ScriptedConsole::Uncoded() {
  script_.emplace_back(Input{"", std::nullopt, false, true});
  return *this;
}

ScriptedConsole& ScriptedConsole::Mouse(MouseEvent event) {
  script_.emplace_back(event);
  return *this;
}

ScriptedConsole& ScriptedConsole::Click(int row, int col) {
  return Mouse({MouseAction::kPress, MouseButton::kLeft, row, col});
}

ScriptedConsole& ScriptedConsole::Wheel(MouseAction turn) {
  return Mouse({turn, MouseButton::kNone, 1, 1});
}

ScriptedConsole& ScriptedConsole::Then(std::function<void()> action) {
  script_.emplace_back(std::move(action));
  return *this;
}

Input ScriptedConsole::NextScriptedInput(KeyWait wait) {
  ++key_reads;
  // A read that may not wait counts in both totals, so key_reads minus key_polls is the number of
  // reads that could wait.
  if (wait == KeyWait::kNone) ++key_polls;
  while (!script_.empty()) {
    Step step = std::move(script_.front());
    // The step leaves the script before it is used, so an action that throws is not run again by
    // the next read, and an action may itself append further steps.
    script_.pop_front();
    if (auto* k = std::get_if<std::string>(&step))
      return Input{std::move(*k), std::nullopt, false, false};
    if (auto* m = std::get_if<MouseEvent>(&step)) return Input{"", *m, false, false};
    if (auto* in = std::get_if<Input>(&step)) return std::move(*in);
    std::get<std::function<void()>>(step)();
  }
  throw ScriptExhausted();
}

void ScriptedConsole::RunScriptedCommand(std::string_view line) {
  // Recorded first, so the line is noted even when the callback throws.
  commands.emplace_back(line);
  if (on_command) {
    on_command(line);
  } else if (run_commands) {
    RunCommandOnScreen(*this, line, interactive_shell);
  }
}

void ScriptedConsole::RecordingPort::Send(std::string_view data) {
  std::string& bytes = record.bytes;
  if (record.error != 0 && bytes.size() + data.size() > record.fail_at) {
    // Keeps the part that still fits before failing: with a limit of 5 and 3 bytes held, sending 4
    // records 2 and throws. Sending 2 reaches the limit exactly and succeeds. If the limit was set
    // below what is already held, nothing is added.
    bytes.append(data.substr(0, record.fail_at > bytes.size() ? record.fail_at - bytes.size() : 0));
    throw ConsoleError(record.error);
  }
  bytes.append(data);
}

std::string ScriptedConsole::RowText(int row) const {
  // The namespace must be named: inside the class, plain RowText finds only the member.
  return codavert::RowText(screen(), row);
}

std::string ScriptedConsole::ScreenText() const {
  return codavert::ScreenText(screen());
}

}  // namespace codavert
