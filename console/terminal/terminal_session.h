// The terminal session: the terminal held for the program from start to
// end. Raw mode and the signal handlers, the input modes on and off, the
// frames sent of the screen model, leaving the terminal to someone else and
// taking it back, the signals that came in and the end watch below the
// console. It works on the descriptors it is given.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "console/base/end_watch.h"
#include "console/model/screen.h"
#include "console/terminal/raw_mode.h"
#include "console/terminal/renderer.h"
#include "console/terminal/terminal_ends.h"

namespace codavert {

// The terminal's input and output: the same terminal, normally standard
// input and output.
struct TerminalFds {
  int in = -1;
  int out = -1;
};

class TerminalSession final : public EndWatch {
 public:
  // How the program ends, which decides what the terminal is left with
  // (kGivenBack: nothing more, it has been given back already).
  enum class End { kNormal, kSignal, kTooSmall, kGone, kGivenBack };

  // Installs the signal handlers, then sets raw mode on fds.in (in that
  // order: a signal that comes as raw mode is set still finds the handlers
  // that put the modes back); the frames show screen, which outlives the
  // session. Sends nothing yet.
  TerminalSession(TerminalFds fds, RenderCaps caps, bool mouse, const Screen& screen);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Asks whether the terminal has the keyboard protocol, without waiting
  // for the answer: it comes with the input (KeyboardProtocolFound). Until
  // then a lone ESC waits as on a terminal without the protocol.
  void AskTerminal();
  // The terminal answered that it has the keyboard protocol: its flag is
  // pushed now if the input modes are on (else when they next go on).
  void KeyboardProtocolFound();
  // Turns the input modes on, or off, unless they are already; a crash
  // turns them off too.
  void ModesOn();
  void ModesOff();

  // Writes bytes to the terminal, in one write where it takes them at once.
  void Send(std::string_view bytes);
  // Shows the model's changes (or the too-small message), with extra bytes
  // after them in the same write.
  void Flush(std::string_view extra = {});
  // True when the last frame went out long enough ago that one is due even
  // though more input waits.
  bool FrameDue() const;

  // Gives the terminal to someone else (a stop, another program): the
  // screen brought up to date, attributes reset (or colours set), the
  // cursor shown at row, column (below the screen unless told), the bytes
  // after, the saved modes back. Reclaim takes it back.
  void Release(std::optional<int> row = std::nullopt, int col = 1, std::string_view after = "\r\n",
               std::optional<Attr> colours = std::nullopt);
  // Takes the terminal back: raw mode again, the input modes on and, at the
  // next flush, a full repaint at the size the terminal has now.
  void Reclaim();
  // Brings the screen up to date and leaves the terminal with attributes
  // reset (or colours set) and the cursor shown at row, column (then the
  // bytes after); the too-small message stays as it stands.
  void Leave(int row, int col, std::string_view after = {},
             std::optional<Attr> colours = std::nullopt);
  // Leaves the terminal at the end of the program, as end() says.
  void LeaveAtEnd();
  // The program ends while a command has the terminal: the modes it may
  // have left are put back and the shell's prompt goes below the screen.
  void GiveBackAfterCommand();
  // The last row the program draws on: the screen's, or the row below it.
  int BottomRow() const;

  // Reads the terminal's size; an unknown size counts as large enough.
  void ReadSize();
  bool too_small() const { return too_small_; }
  // The too-small message goes out again at the next flush.
  void ShowMessageAgain() { message_shown_ = false; }

  // Acts on the signals that came in: a stop, a continue, a resize; a
  // hang-up, SIGTERM or SIGINT ends the program. Polled: poll found the
  // signal pipe readable.
  void HandleSignals(SignalWatch::Polled polled = SignalWatch::Polled::kNo);
  // The signals' descriptor, to poll beside the input.
  int signal_fd() const { return signals_.fd(); }

  // The terminal is gone (end of input, a read error): throws TerminalGone.
  [[noreturn]] void Lost();
  // Throws TerminalGone when the terminal is gone.
  void CheckGone() const;
  // The user quit while the program could not run: throws QuitRequested.
  [[noreturn]] void QuitTooSmall();
  End end() const { return end_; }

  // Raw mode again after a command, the input modes left as they are.
  void ReclaimRawMode() { raw_.Reclaim(); }
  Renderer& renderer() { return renderer_; }

  // The end watch of the waits below the console (a printer, a command):
  // the signals that came in are kept for HandleSignals, and one that ends
  // the program ends it.
  int fd() const override { return signals_.fd(); }
  bool EndAsked() noexcept override;
  [[noreturn]] void EndProgram() override;

 private:
  // Ends the program on a signal from outside.
  [[noreturn]] void EndOn(int sig);
  // Leaves the too-small message with attributes reset, the cursor shown.
  void LeaveMessage();

  TerminalFds fds_;
  const Screen& screen_;
  // The handlers first: see the constructor.
  SignalWatch signals_;
  RawMode raw_;
  Renderer renderer_;
  // When the last frame went out.
  std::chrono::steady_clock::time_point last_frame_{};
  int rows_ = kRows;
  int cols_ = kCols;
  bool too_small_ = false;
  bool message_shown_ = false;
  End end_ = End::kNormal;
  // The input modes the terminal gets, and whether they are on now.
  InputModes modes_;
  bool modes_on_ = false;
  // Signals taken in by EndAsked, for HandleSignals.
  std::vector<int> held_signals_;
};

}  // namespace codavert
