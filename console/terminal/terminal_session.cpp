// The terminal session: modes, frames, leaving and taking back, signals.
#include "console/terminal/terminal_session.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>

namespace codavert {

namespace {

// While more input waits, a frame goes out at least this often, so a long
// paste or a held key still shows progress.
constexpr auto kFloodFrameInterval = std::chrono::milliseconds(50);

bool EndsProgram(int sig) {
  return sig == SIGHUP || sig == SIGTERM || sig == SIGINT;
}

}  // namespace

// Members are built in the order the header declares them, so the renderer exists by the time
// ReadSize, called in the body, tells it about the row below and invalidates it.
TerminalSession::TerminalSession(TerminalFds fds, RenderCaps caps, bool mouse, const Screen& screen)
    : fds_(fds), screen_(screen), signals_(fds.out), raw_(fds.in), renderer_(std::move(caps)) {
  modes_.mouse = mouse;
  ReadSize();
}

void TerminalSession::AskTerminal() {
  Send(kInputQueries);
}

void TerminalSession::KeyboardProtocolFound() {
  // A repeated answer stops here, so the flag is not pushed a second time. When the modes are off,
  // only the record in modes_ changes, and the next ModesOn sends it along with the rest.
  if (modes_.keyboard_protocol) return;
  modes_.keyboard_protocol = true;
  if (!modes_on_) return;
  // Mouse is false here because ModesOn has already dealt with it; only the keyboard flag is new.
  // The crash reset below takes the whole of modes_, since a crash has to undo both.
  Send(InputModesOn({.keyboard_protocol = true, .mouse = false}));
  signals_.SetCrashResetExtra(InputModesOff(modes_));
}

void TerminalSession::ModesOn() {
  if (modes_on_) return;
  Send(InputModesOn(modes_));
  signals_.SetCrashResetExtra(InputModesOff(modes_));
  modes_on_ = true;
}

void TerminalSession::ModesOff() {
  if (!modes_on_) return;
  Send(InputModesOff(modes_));
  signals_.SetCrashResetExtra({});
  modes_on_ = false;
}

void TerminalSession::ReadSize() {
  winsize ws{};
  // A failed call or a zero in either dimension falls back to kRows by kCols, which passes the
  // size test below, so the program runs instead of showing the too-small message.
  if (::ioctl(fds_.out, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  } else {
    rows_ = kRows;
    cols_ = kCols;
  }
  const bool small = rows_ < kRows || cols_ < kCols;
  renderer_.SetRowBelow(rows_ > kRows);
  if (small) {
    message_shown_ = false;  // shown again with the new size
  } else {
    renderer_.Invalidate();  // a resize repaints everything
  }
  too_small_ = small;
}

void TerminalSession::Send(std::string_view bytes) {
  // A write may take only part of the bytes: if 100 of 300 go out, the loop continues with the
  // remaining 200. Failure is recorded in end_ and not thrown, which lets the console's destructor
  // send through here; callers that need the exception call CheckGone afterwards.
  while (!bytes.empty() && end_ != End::kGone) {
    const ssize_t n = ::write(fds_.out, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      end_ = End::kGone;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TerminalSession::Flush(std::string_view extra) {
  std::string bytes;
  if (!too_small_) {
    // While the terminal is too small and the message is already up, neither branch runs and only
    // the extra bytes, such as a bell, go out.
    bytes = renderer_.Update(screen_);
  } else if (!message_shown_) {
    bytes = renderer_.TooSmall(rows_, cols_);
    message_shown_ = true;
  }
  bytes += extra;
  Send(bytes);
  last_frame_ = std::chrono::steady_clock::now();
}

bool TerminalSession::FrameDue() const {
  return std::chrono::steady_clock::now() - last_frame_ >= kFloodFrameInterval;
}

void TerminalSession::Release(std::optional<int> row, int col, std::string_view after,
                              std::optional<Attr> colours) {
  Leave(row.value_or(BottomRow()), col, after, colours);
  raw_.Release();
}

int TerminalSession::BottomRow() const {
  return renderer_.HasRowBelow() ? kRows + 1 : kRows;
}

void TerminalSession::Leave(int row, int col, std::string_view after, std::optional<Attr> colours) {
  // On a too-small terminal the position, the bytes after and the colours are all ignored, as the
  // model's screen is not what is showing.
  if (too_small_) {
    LeaveMessage();
    return;
  }
  ModesOff();
  std::string bytes = renderer_.Update(screen_);
  bytes += renderer_.Leave(row, col, colours);
  bytes += after;
  Send(bytes);
}

void TerminalSession::LeaveMessage() {
  ModesOff();
  Send(Renderer::LeaveMessage());
}

void TerminalSession::LeaveAtEnd() {
  switch (end_) {
    case End::kNormal:
      // The last screen stays; the shell's prompt follows the cursor.
      Leave(screen_.CursorRow(), screen_.CursorCol());
      break;
    case End::kSignal:
      // Ended from outside: the prompt goes below the screen.
      Leave(BottomRow(), 1, "\r\n");
      break;
    case End::kTooSmall:
      LeaveMessage();
      break;
    case End::kGone:
    case End::kGivenBack:
      break;
  }
}

void TerminalSession::GiveBackAfterCommand() {
  if (end_ == End::kGone) return;
  Send(renderer_.ModesReset() + Renderer::WholeScreenAt(rows_, 1) + "\r\n");
  // Send may just have found the terminal gone, and that must not be overwritten. Otherwise
  // kGivenBack makes the later LeaveAtEnd send nothing more.
  if (end_ != End::kGone) end_ = End::kGivenBack;
}

void TerminalSession::Reclaim() {
  raw_.Reclaim();
  ModesOn();
  renderer_.Invalidate();
  message_shown_ = false;
  ReadSize();
}

void TerminalSession::Lost() {
  // Set before the throw, because the console's destructor runs LeaveAtEnd, which chooses what to
  // send by end_.
  end_ = End::kGone;
  throw TerminalGone();
}

void TerminalSession::CheckGone() const {
  if (end_ == End::kGone) throw TerminalGone();
}

void TerminalSession::QuitTooSmall() {
  end_ = End::kTooSmall;
  throw QuitRequested();
}

bool TerminalSession::EndAsked() noexcept {
  // Asked when the descriptor turned readable (or from a printer's
  // callback, seldom): it is drained whatever the handlers' mark says.
  for (int sig : signals_.Take(SignalWatch::Polled::kReadable)) held_signals_.push_back(sig);
  return std::any_of(held_signals_.begin(), held_signals_.end(), EndsProgram);
}

void TerminalSession::EndProgram() {
  const auto ending = std::find_if(held_signals_.begin(), held_signals_.end(), EndsProgram);
  // The earliest held ending signal wins; with none held, the program ends as if on SIGTERM.
  EndOn(ending != held_signals_.end() ? *ending : SIGTERM);
}

void TerminalSession::EndOn(int sig) {
  end_ = End::kSignal;
  held_signals_.clear();
  // After a hang-up the terminal may still be there (one sent from
  // outside): it is given back like on any other signal.
  if (sig == SIGHUP) throw TerminalGone();
  throw Terminated(sig);
}

void TerminalSession::HandleSignals(SignalWatch::Polled polled) {
  std::vector<int> pending = std::move(held_signals_);
  held_signals_.clear();
  for (int sig : signals_.Take(polled)) pending.push_back(sig);
  for (std::size_t i = 0; i < pending.size(); ++i) {
    switch (pending[i]) {
      case SIGHUP:
      case SIGTERM:
      case SIGINT:
        EndOn(pending[i]);
      case SIGTSTP: {
        Release();
        signals_.StopSelf();
        Reclaim();
        // The continue that woke us is handled already.
        for (int sig : signals_.Take()) {
          if (sig != SIGCONT) pending.push_back(sig);
        }
        break;
      }
      case SIGCONT:
        Reclaim();
        break;
      case SIGWINCH:
        ReadSize();
        break;
      default:
        break;
    }
  }
}

}  // namespace codavert
