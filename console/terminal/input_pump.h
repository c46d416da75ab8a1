// The input pump: reads what the terminal sends into the key decoder and
// waits for it. Every wait also watches the session's signals (acted on as
// they come) and says in its name how long it waits at most.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "console/base/input.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/minute_timer.h"
#include "console/terminal/terminal_session.h"
#include "console/terminal/terminfo.h"

namespace codavert {

class InputPump {
 public:
  // Reads from in_fd, whose keys send the given strings in the codeset
  // given; a lone ESC waits esc_wait_ms after the last byte of its
  // sequence before it counts as the Esc key.
  InputPump(int in_fd, TerminalSession& session, const KeyStrings& keys, std::string_view codeset,
            int esc_wait_ms);

  // Typed characters are their codes in page (437 until then); the page
  // outlives the pump.
  void UseCodePage(const PcPage& page) { keys_.UseCodePage(page); }

  // A key or mouse event decoded already; reads and waits not at all.
  std::optional<Input> DecodedInput();
  // The next key or mouse event, reading what the terminal has ready; when
  // the input ends in part of a sequence, waits for its rest up to the ESC
  // wait after each byte that comes.
  std::optional<Input> InputAfterEscWait();

  // Takes in what the terminal has ready and the signals that came, waiting
  // not at all; true when input was read.
  bool ReadReadyInput();
  // Waits for input or a signal for at most timeout_ms and acts on what
  // came; true when input was read.
  bool WaitForInputUpTo(int timeout_ms);
  // Waits for input, a signal, the clock's next minute or a setting of the
  // clock; true when input was read.
  bool WaitForInputUntilNextMinute();
  // Waits for input or a signal (a resize among them), however long that
  // takes; true when input was read.
  bool WaitForInputWithoutLimit();

  // Reads input until the decoder holds a cursor position report, for half
  // a second at most; the keys that come meanwhile stay in the decoder.
  // Signals wait in their pipe for the next key read: an answer awaited
  // between two screens is no place to end the program.
  std::optional<CursorReport> WaitHalfSecondForCursorReport();

  // While the terminal is too small: shows the message and waits for a
  // resize or a signal, however long; Q quits (QuitRequested). A lost
  // terminal shows as a hang-up on the input.
  void WaitWhileTooSmall();

 private:
  // Reads once what the terminal sent into the decoder and acts on the
  // terminal's replies among it; what read() returned.
  ssize_t ReadOnce();
  // ReadOnce, the end of input or a read error ending the session.
  void ReadOrLose();
  // Reads what comes until the deadline at most, signals left in their
  // pipe; false when nothing came by then (or the input ended).
  bool ReadBefore(std::chrono::steady_clock::time_point deadline);
  // The poll of the waits: up to timeout_ms (-1: no limit), with the minute
  // timer or without.
  bool Poll(int timeout_ms, bool with_timer);

  int in_fd_;
  TerminalSession& session_;
  KeyDecoder keys_;
  MinuteTimer minute_;
};

}  // namespace codavert
