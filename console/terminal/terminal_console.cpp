// The terminal console: raw mode, signals, the renderer, the key decoder,
// the key wait that blocks instead of spinning, the clock, bell and tones.
#include "console/terminal/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <optional>
#include <vector>

#include "console/base/environment.h"
#include "console/shell/command_runner.h"
#include "console/sound/tones.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/minute_timer.h"
#include "console/terminal/raw_mode.h"
#include "console/terminal/renderer.h"
#include "console/terminal/terminfo.h"

namespace codavert {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// How long a lone ESC waits for the rest of a sequence, unless ESCDELAY
// (milliseconds, as ncurses reads it) says otherwise; and the longest wait
// it may set.
constexpr int kEscWaitMs = 40;
constexpr int kMaxEscWaitMs = 10000;

// The lone ESC's wait: ESCDELAY when it is a whole number, else the default.
int EscWaitMs() {
  const std::string_view v = EnvSetting("ESCDELAY");
  if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string_view::npos) {
    return kEscWaitMs;
  }
  return std::min(std::stoi(std::string(v)), kMaxEscWaitMs);
}

// While more input waits, a frame goes out at least this often, so a long
// paste or a held key still shows progress.
constexpr auto kFloodFrameInterval = std::chrono::milliseconds(50);

// Whole milliseconds from now to the deadline; 0 or less once it has passed.
long long MsUntil(std::chrono::steady_clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                               std::chrono::steady_clock::now())
      .count();
}

// Formats the local time with a strftime pattern. The clock is read as
// the minute timer reads it: time() may run a few milliseconds behind, and
// the wake-up at a new minute would still find the old one.
std::string LocalTime(const char* format) {
  timespec real{};
  ::clock_gettime(CLOCK_REALTIME, &real);
  const std::time_t now = real.tv_sec;
  std::tm local{};
  ::localtime_r(&now, &local);
  char buf[32];
  std::size_t n = std::strftime(buf, sizeof buf, format, &local);
  return std::string(buf, n);
}

// The terminal's terminfo entry, and the locale's codeset its keys come in.
struct CheckedTerminal {
  TerminalEntry entry;
  std::string codeset;
};

// Checks that both standard streams are a terminal we can draw on; returns
// its terminfo entry, with the output encoding the locale asks for.
CheckedTerminal CheckTerminal() {
  if (::isatty(kIn) == 0 || ::isatty(kOut) == 0) {
    throw TerminalUnavailable("standard input and output must be a terminal");
  }
  CheckedTerminal terminal{
      .entry = LoadTerminalEntry(EnvSetting("TERM"), {.colorterm = EnvSetting("COLORTERM"),
                                                      .no_color = !EnvSetting("NO_COLOR").empty()}),
      .codeset = LocaleCodeset()};
  terminal.entry.caps.utf8 = IsUtf8Codeset(terminal.codeset);
  terminal.entry.caps.high_characters = HighCharacters(terminal.codeset);
  return terminal;
}

// Whether to ask for mouse reports, from CODAVERT_MOUSE and whether the
// program runs inside GNU screen (which sets STY). GNU screen 4 passes no
// SGR mouse reports, and while mouse reporting is on it holds a lone Esc
// until the next key arrives, so there the mouse is only on when asked for.
bool MouseWanted(std::string_view setting, bool inside_gnu_screen) {
  if (setting == "off") return false;
  return !inside_gnu_screen || setting == "on";
}

}  // namespace

struct TerminalConsole::Impl final : EndWatch {
  // How the program ends, which decides what the terminal is left with
  // (kGivenBack: nothing more, it has been given back already).
  enum class End { kNormal, kSignal, kTooSmall, kGone, kGivenBack };

  explicit Impl(const CheckedTerminal& terminal)
      : raw(kIn),
        signals(kOut),
        renderer(terminal.entry.caps),
        keys(terminal.entry.keys, terminal.codeset) {
    tone = OpenToneOutput(EnvSetting("CODAVERT_SOUND"), kOut);
    modes.mouse = MouseWanted(EnvSetting("CODAVERT_MOUSE"), !EnvSetting("STY").empty());
    ReadSize();
  }

  // Asks whether the terminal has the keyboard protocol, without waiting
  // for the answer: the start goes on at once, and the answer is taken
  // with the input whenever it comes (TakeReplies). Until then a lone ESC
  // waits as on a terminal without the protocol.
  void AskTerminal() { Send(kInputQueries); }

  // Acts on the terminal's replies among the input read so far: the
  // keyboard protocol's flags mean the terminal has it, and its
  // disambiguate flag is pushed now if the input modes are on (else when
  // they next go on). The device attributes need no action.
  void TakeReplies() {
    while (const auto reply = keys.TakeTerminalReply()) {
      if (reply->kind != TerminalReply::Kind::kKeyboardFlags || modes.keyboard_protocol) continue;
      modes.keyboard_protocol = true;
      if (!modes_on) continue;
      Send(InputModesOn({.keyboard_protocol = true, .mouse = false}));
      signals.SetCrashResetExtra(InputModesOff(modes));
    }
  }

  // Turns the input modes on, or off, unless they are already; a crash
  // turns them off too.
  void ModesOn() {
    if (modes_on) return;
    Send(InputModesOn(modes));
    signals.SetCrashResetExtra(InputModesOff(modes));
    modes_on = true;
  }
  void ModesOff() {
    if (!modes_on) return;
    Send(InputModesOff(modes));
    signals.SetCrashResetExtra({});
    modes_on = false;
  }

  // Reads the terminal's size; an unknown size counts as large enough.
  void ReadSize() {
    winsize ws{};
    if (::ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      rows = ws.ws_row;
      cols = ws.ws_col;
    } else {
      rows = kRows;
      cols = kCols;
    }
    const bool small = rows < kRows || cols < kCols;
    renderer.SetRowBelow(rows > kRows);
    if (small) {
      message_shown = false;  // shown again with the new size
    } else {
      renderer.Invalidate();  // a resize repaints everything
    }
    too_small = small;
  }

  // Writes bytes to the terminal in one write where it takes them at once.
  void Send(std::string_view bytes) {
    while (!bytes.empty() && end != End::kGone) {
      ssize_t n = ::write(kOut, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        end = End::kGone;
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Shows the model's changes (or the too-small message), with extra bytes
  // after them in the same write.
  void Flush(const Screen& screen, std::string_view extra = {}) {
    std::string bytes;
    if (!too_small) {
      bytes = renderer.Update(screen);
    } else if (!message_shown) {
      bytes = renderer.TooSmall(rows, cols);
      message_shown = true;
    }
    bytes += extra;
    Send(bytes);
    last_frame = std::chrono::steady_clock::now();
  }

  // True when the last frame went out long enough ago that one is due even
  // though more input waits.
  bool FrameDue() const {
    return std::chrono::steady_clock::now() - last_frame >= kFloodFrameInterval;
  }

  // Gives the terminal to someone else (a stop, another program): the
  // screen brought up to date, attributes reset, the cursor shown at row,
  // column (below the screen unless told), the saved modes back. Reclaim
  // takes it back.
  void Release(const Screen& screen, std::optional<int> row = std::nullopt, int col = 1,
               std::string_view after = "\r\n", std::optional<Attr> colours = std::nullopt) {
    Leave(screen, row.value_or(BottomRow()), col, after, colours);
    raw.Release();
  }

  // The last row the program draws on: the screen's, or the row below it.
  int BottomRow() const { return renderer.HasRowBelow() ? kRows + 1 : kRows; }

  // Brings the screen up to date and leaves the terminal with attributes
  // reset (or the given colours set) and the cursor shown at row, column
  // (then the bytes after).
  void Leave(const Screen& screen, int row, int col, std::string_view after = {},
             std::optional<Attr> colours = std::nullopt) {
    if (too_small) {
      LeaveMessage();
      return;
    }
    ModesOff();
    std::string bytes = renderer.Update(screen);
    bytes += renderer.Leave(row, col, colours);
    bytes += after;
    Send(bytes);
  }

  // Leaves the too-small message as it stands, with attributes reset and
  // the cursor shown.
  void LeaveMessage() {
    ModesOff();
    Send("\x1b[0m\x1b[?25h");
  }

  // The program ends while a command has the terminal (which the command
  // runner has hung up by now): the modes it may have left are put back,
  // and the shell's prompt goes below the screen, as on any end from
  // outside. The saved modes come back as the program ends.
  void GiveBackAfterCommand() {
    if (end == End::kGone) return;
    Send(renderer.ModesReset() + Renderer::WholeScreenAt(rows, 1) + "\r\n");
    if (end != End::kGone) end = End::kGivenBack;
  }

  // Takes the terminal back: raw mode again and, at the next flush, a full
  // repaint at the size the terminal has now.
  void Reclaim() {
    raw.Reclaim();
    ModesOn();
    renderer.Invalidate();
    message_shown = false;
    ReadSize();
  }

  // Throws when the terminal is gone.
  void CheckGone() const {
    if (end == End::kGone) throw TerminalGone();
  }

  // The end watch of the waits below the console (a printer, a command):
  // the signals that came in are kept for HandleSignals, and one that ends
  // the program ends it.
  int fd() const override { return signals.fd(); }
  bool EndAsked() noexcept override {
    for (int sig : signals.Take()) held_signals.push_back(sig);
    return std::any_of(held_signals.begin(), held_signals.end(), EndsProgram);
  }
  [[noreturn]] void EndProgram() override {
    const auto ending = std::find_if(held_signals.begin(), held_signals.end(), EndsProgram);
    EndOn(ending != held_signals.end() ? *ending : SIGTERM);
  }

  static bool EndsProgram(int sig) { return sig == SIGHUP || sig == SIGTERM || sig == SIGINT; }

  // Ends the program on a signal from outside.
  [[noreturn]] void EndOn(int sig) {
    end = End::kSignal;
    held_signals.clear();
    // After a hang-up the terminal may still be there (one sent from
    // outside): it is given back like on any other signal.
    if (sig == SIGHUP) throw TerminalGone();
    throw Terminated(sig);
  }

  // Acts on the signals that came in.
  void HandleSignals(const Screen& screen) {
    std::vector<int> pending = std::move(held_signals);
    held_signals.clear();
    for (int sig : signals.Take()) pending.push_back(sig);
    for (std::size_t i = 0; i < pending.size(); ++i) {
      switch (pending[i]) {
        case SIGHUP:
        case SIGTERM:
        case SIGINT:
          EndOn(pending[i]);
        case SIGTSTP: {
          Release(screen);
          signals.StopSelf();
          Reclaim();
          // The continue that woke us is handled already.
          for (int sig : signals.Take()) {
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

  // Reads once what the terminal sent into the key decoder, and acts on the
  // terminal's replies among it; what read() returned.
  ssize_t ReadOnce() {
    char buf[4096];
    const ssize_t n = ::read(kIn, buf, sizeof buf);
    if (n > 0) {
      keys.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
      TakeReplies();
    }
    return n;
  }

  // Reads what the terminal sent into the key decoder; throws TerminalGone
  // at the end of input or on a read error.
  void ReadInput() {
    const ssize_t n = ReadOnce();
    if (n > 0) return;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    end = End::kGone;
    throw TerminalGone();
  }

  // Reads input until the decoder holds the cursor report it awaits, for
  // half a second at most; the keys that came meanwhile stay in the decoder.
  std::optional<CursorReport> AwaitCursorReport() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (;;) {
      if (auto report = keys.TakeCursorReport()) return report;
      if (!ReadInputBefore(deadline)) return std::nullopt;
    }
  }

  // Reads what the terminal sends into the decoder, waiting until the
  // deadline at most; false when nothing came by then (or the input ended).
  // Signals wait in their pipe for the next key read: an answer awaited
  // between two screens is no place to end the program.
  bool ReadInputBefore(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
      const auto left = MsUntil(deadline);
      if (left <= 0 || end == End::kGone) return false;
      pollfd p{kIn, POLLIN, 0};
      const int n = ::poll(&p, 1, static_cast<int>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || (p.revents & POLLIN) == 0) return false;
      const ssize_t got = ReadOnce();
      if (got < 0 && errno == EINTR) continue;
      return got > 0;
    }
  }

  // Waits up to timeout_ms (-1: no limit) for input or a signal and acts on
  // what came; true when input was read.
  bool Wait(const Screen& screen, int timeout_ms) { return Poll(screen, timeout_ms, false); }

  // Waits for input, a signal, the clock's next minute or a setting of the
  // clock, and acts on what came; true when input was read.
  bool WaitUntilNextMinute(const Screen& screen) {
    if (!minute.ok()) return Poll(screen, MinuteTimer::MsToNextMinute(), false);
    minute.Arm();
    return Poll(screen, -1, true);
  }

  // The poll of both waits, with the minute timer or without.
  bool Poll(const Screen& screen, int timeout_ms, bool with_timer) {
    pollfd fds[3] = {{kIn, POLLIN, 0}, {signals.fd(), POLLIN, 0}, {minute.fd(), POLLIN, 0}};
    int n = ::poll(fds, with_timer ? 3 : 2, timeout_ms);
    if (n <= 0) return false;  // timeout, or a signal whose byte waits in the pipe
    if (with_timer && fds[2].revents != 0) minute.Acknowledge();
    if (fds[1].revents != 0) HandleSignals(screen);
    if (fds[0].revents & (POLLERR | POLLNVAL)) {
      end = End::kGone;
      throw TerminalGone();
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      ReadInput();
      return true;
    }
    return false;
  }

  // The next decoded key or mouse event; after a lone ESC waits briefly
  // for the rest of its sequence.
  std::optional<Input> NextInput(const Screen& screen) {
    if (auto k = keys.NextInput()) return k;
    if (!keys.Pending()) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(esc_wait_ms);
    while (keys.Pending()) {
      const auto left = MsUntil(deadline);
      if (left <= 0) {
        keys.Timeout();
        break;
      }
      if (Wait(screen, static_cast<int>(left))) {
        if (auto k = keys.NextInput()) return k;
      }
    }
    return keys.NextInput();
  }

  // While the terminal is too small: shows the message and waits for a
  // resize; Q quits.
  void WaitUntilLargeEnough(const Screen& screen) {
    while (too_small) {
      Flush(screen);
      CheckGone();
      // Wakes once a second at most, so a lost terminal is noticed.
      Wait(screen, 1000);
      while (auto k = NextInput(screen)) {
        if (key::IsLetter(k->key, 'Q')) {
          end = End::kTooSmall;
          throw QuitRequested();
        }
      }
    }
  }

  RawMode raw;
  SignalWatch signals;
  Renderer renderer;
  KeyDecoder keys;
  MinuteTimer minute;
  // When the last frame went out.
  std::chrono::steady_clock::time_point last_frame{};
  std::unique_ptr<ToneOutput> tone;
  int rows = kRows;
  int cols = kCols;
  bool too_small = false;
  bool message_shown = false;
  End end = End::kNormal;
  // The input modes the terminal gets, and whether they are on now.
  InputModes modes;
  bool modes_on = false;
  int esc_wait_ms = EscWaitMs();
  // Signals taken in by EndAsked, for HandleSignals.
  std::vector<int> held_signals;
};

class TerminalConsole::TerminalKeyboard final : public Keyboard {
 public:
  explicit TerminalKeyboard(TerminalConsole& con) : con_(con) {}
  Input ReadInput(KeyWait wait) override { return con_.ReadTerminalInput(wait); }
  void UseCodePage(const PcPage& page) override { con_.impl_->keys.UseCodePage(page); }

 private:
  TerminalConsole& con_;
};

class TerminalConsole::TerminalSound final : public Sound {
 public:
  explicit TerminalSound(TerminalConsole& con) : con_(con) {}
  void Beep() override { con_.RingBell(); }
  void Tone(int hertz, double ticks) override { con_.PlayTone(hertz, ticks); }

 private:
  TerminalConsole& con_;
};

class TerminalConsole::TerminalCommandRunner final : public CommandRunner {
 public:
  explicit TerminalCommandRunner(TerminalConsole& con) : con_(con) {}
  void Run(std::string_view line) override { con_.RunCommandOnTerminal(line); }

 private:
  TerminalConsole& con_;
};

namespace {

// The machine's local time.
class LocalClock final : public WallClock {
 public:
  std::string Time() override { return LocalTime("%H:%M:%S"); }
  std::string Date() override { return LocalTime("%m-%d-%Y"); }
};

}  // namespace

TerminalConsole::TerminalConsole() : impl_(std::make_unique<Impl>(CheckTerminal())) {
  SetKeyboard(std::make_unique<TerminalKeyboard>(*this));
  SetClock(std::make_unique<LocalClock>());
  SetSound(std::make_unique<TerminalSound>(*this));
  SetCommandRunner(std::make_unique<TerminalCommandRunner>(*this));
  // Start-up clears the terminal and shows the (blank) screen, then asks
  // what the terminal's keyboard can do.
  impl_->Flush(screen());
  impl_->AskTerminal();
  impl_->ModesOn();
}

TerminalConsole::~TerminalConsole() {
  Impl& m = *impl_;
  switch (m.end) {
    case Impl::End::kNormal:
      // The last screen stays; the shell's prompt follows the cursor.
      m.Leave(screen(), screen().CursorRow(), screen().CursorCol());
      break;
    case Impl::End::kSignal:
      // Ended from outside: the prompt goes below the screen.
      m.Leave(screen(), m.BottomRow(), 1, "\r\n");
      break;
    case Impl::End::kTooSmall:
      m.LeaveMessage();
      break;
    case Impl::End::kGone:
    case Impl::End::kGivenBack:
      break;
  }
}

EndWatch& TerminalConsole::end_watch() {
  return *impl_;
}

Input TerminalConsole::ReadTerminalInput(KeyWait wait) {
  Impl& m = *impl_;
  m.CheckGone();
  m.HandleSignals(screen());
  if (m.too_small) m.WaitUntilLargeEnough(screen());

  // A key decoded already, or one in the bytes the terminal has ready: its
  // handling changes the screen again, so no frame goes out for the screen
  // as it is now, unless the last one is getting old. Keys typed by hand
  // find the screen shown by the read that waited for them.
  std::optional<Input> k = m.keys.NextInput();
  if (!k && m.Wait(screen(), 0)) k = m.keys.NextInput();
  if (k) {
    if (m.FrameDue()) m.Flush(screen());
    m.CheckGone();
    return *k;
  }

  // No more input: the screen goes out complete before any wait.
  m.Flush(screen());
  m.CheckGone();
  k = m.NextInput(screen());  // the rest of a lone ESC's sequence
  if (!k && wait == KeyWait::kUntilNextMinute) {
    // A loop that waits for a key sleeps until a key, a signal, the clock's
    // next minute (all the clock line shows) or a setting of the clock.
    if (m.WaitUntilNextMinute(screen())) k = m.NextInput(screen());
  }
  m.CheckGone();
  return k.value_or(Input{});
}

void TerminalConsole::RingBell() {
  // The bell goes out with the screen as it is at that moment.
  impl_->Flush(screen(), "\a");
}

void TerminalConsole::PlayTone(int hertz, double ticks) {
  Impl& m = *impl_;
  m.Flush(screen());
  if (m.tone && ticks > 0) {
    const auto us = static_cast<std::int64_t>(ticks / 18.2 * 1e6);
    m.tone->Play(hertz, std::chrono::microseconds(us));
  }
  m.HandleSignals(screen());
}

void TerminalConsole::RunCommandOnTerminal(std::string_view line) {
  Impl& m = *impl_;
  m.CheckGone();
  Screen& s = screen();
  // A stop, resize or end that came in is acted on before the handover.
  m.HandleSignals(s);
  const bool drawn = !m.too_small;

  // The terminal handed over: the screen up to date, the current colours
  // set (the shell screen's 7 on 0, so that the command's output and the
  // rows it scrolls in stand in them whatever the terminal's own default
  // colours), rows 1..24 scrolling, the cursor shown where the model's
  // cursor is, and the saved (cooked) modes back.
  const int from_row = s.CursorRow();
  const int from_col = s.CursorCol();
  m.Release(s, from_row, from_col,
            drawn ? "\x1b[1;24r" + Renderer::CursorAt(from_row, from_col) : "", s.CurrentAttr());
  std::exception_ptr failure;
  try {
    RunCommandLine(line, {.interactive_shell = "", .capture = false, .end_watch = &m});
  } catch (const TerminalGone&) {
    m.GiveBackAfterCommand();
    throw;
  } catch (const Terminated&) {
    m.GiveBackAfterCommand();
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  m.raw.Reclaim();
  if (!drawn) {
    // The too-small message comes back at the next flush.
    m.message_shown = false;
    m.ModesOn();
    if (failure) std::rethrow_exception(failure);
    return;
  }

  // Modes a command may leave behind, put back without moving the cursor.
  m.Send(m.renderer.ModesReset());

  // Where the output ended: asked of the terminal (a cursor position report),
  // with keys typed meanwhile kept for the key decoder.
  m.keys.AwaitCursorReport();
  m.Send(kCursorQuery);
  const std::optional<CursorReport> reported = m.AwaitCursorReport();
  m.keys.AwaitCursorReport(false);

  int row = kRows - 1;
  int col = 1;
  if (reported) {
    row = std::clamp(reported->row, 1, kRows - 1);
    col = std::clamp(reported->col, 1, kCols);
  } else {
    // No answer: the output is taken to end at the bottom, and a fresh row
    // is opened there.
    m.Send(Renderer::CursorAt(kRows - 1, 1) + "\n");
  }
  // Rows 1..25 scroll as a whole again and origin mode is off (both move
  // the cursor), and the cursor goes back to where the output ended. (A
  // command that left origin mode on had the position reported from the
  // top of its scroll region.)
  m.Send(Renderer::WholeScreenAt(row, col));

  // What the terminal shows now is the command's. Every cell of the model
  // is marked with a cell the program never writes (a blinking code 0, black
  // on black), and the renderer is made to take these marks for what the
  // terminal shows, without sending them: nothing is painted over the
  // output, and any cell the program writes next is sent.
  constexpr Attr kForeign{0, 0, true};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) s.SetCell(r, c, 0, kForeign);
  }
  s.Locate(row, col);
  (void)m.renderer.Update(s);
  m.Send(m.renderer.Leave(row, col));
  // The keyboard flag and the mouse reports come back last, after the
  // modes the command may have left were put back.
  m.ModesOn();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace codavert
