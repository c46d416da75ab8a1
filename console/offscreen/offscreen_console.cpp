// The console without a terminal: listed keys, a fixed clock, silence, no
// printer, and commands whose output lands on the screen model.
#include "console/offscreen/offscreen_console.h"

#include <memory>
#include <utility>

#include "console/model/cp437.h"
#include "console/model/screen.h"
#include "console/shell/command_runner.h"

namespace codavert {

class OffscreenConsole::ListedKeys final : public Keyboard {
 public:
  explicit ListedKeys(std::vector<std::string> keys) : keys_(keys.begin(), keys.end()) {}
  Input ReadInput(KeyWait) override {
    if (keys_.empty()) throw KeysRunOut();
    Input in{std::move(keys_.front()), std::nullopt};
    keys_.pop_front();
    return in;
  }

 private:
  std::deque<std::string> keys_;
};

class OffscreenConsole::FixedClock final : public WallClock {
 public:
  std::string Time() override { return std::string(kTime); }
  std::string Date() override { return std::string(kDate); }
};

class OffscreenConsole::Silence final : public Sound {
 public:
  void Beep() override {}
  void Tone(int, double) override {}
};

class OffscreenConsole::CommandsOnScreen final : public CommandRunner {
 public:
  explicit CommandsOnScreen(Console& con) : con_(con) {}
  void Run(std::string_view line) override { RunCommandOnScreen(con_, line, ""); }

 private:
  Console& con_;
};

OffscreenConsole::OffscreenConsole(std::vector<std::string> keys) {
  SetKeyboard(std::make_unique<ListedKeys>(std::move(keys)));
  SetClock(std::make_unique<FixedClock>());
  SetSound(std::make_unique<Silence>());
  SetCommandRunner(std::make_unique<CommandsOnScreen>(*this));
}

void RunCommandOnScreen(Console& con, std::string_view line, const std::string& interactive_shell) {
  // The line is UTF-8, which its output is read in too.
  CommandOutcome out =
      RunCommandLine(line, {.interactive_shell = interactive_shell, .capture = true});
  // A terminal would end a line at CR LF once; the screen ends it at either.
  std::string text;
  for (std::size_t i = 0; i < out.output.size(); ++i) {
    if (out.output[i] == '\r' && i + 1 < out.output.size() && out.output[i + 1] == '\n') continue;
    text += out.output[i];
  }
  con.PutText(Cp437(text));
}

}  // namespace codavert
