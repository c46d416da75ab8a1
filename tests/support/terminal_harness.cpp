// The end-to-end harness: the pseudo-terminal session with its libvterm
// emulator, the expected screens from the scripted console, and the
// comparisons.
#include "tests/support/terminal_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "console/base/utf8.h"
#include "console/model/colors.h"
#include "console/model/cp437.h"
#include "console/model/screen_text.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

namespace codavert::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Throws with the failing call and errno's text.
[[noreturn]] void Fail(const std::string& what) {
  // errno is read only here, so nothing that may change it can stand between the failing call and
  // this one.
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Sets O_NONBLOCK on a descriptor.
void SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  // The old flags are kept and one is added. ReadOnce reads until a read fails, so on a blocking
  // descriptor it would hang once the waiting bytes were used up.
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) Fail("fcntl");
}

// The cooked modes every session starts with, close to `stty sane`.
termios KnownCookedModes() {
  termios t{};
  // Built from zeroes and not from the terminal the tests were started on, so a session begins
  // alike with or without one.
  t.c_iflag = BRKINT | ICRNL | IXON | IMAXBEL | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD | HUPCL;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
  t.c_cc[VINTR] = 0x03;
  t.c_cc[VQUIT] = 0x1c;
  t.c_cc[VERASE] = 0x7f;
  t.c_cc[VKILL] = 0x15;
  t.c_cc[VEOF] = 0x04;
  t.c_cc[VTIME] = 0;
  t.c_cc[VMIN] = 1;
  t.c_cc[VSTART] = 0x11;
  t.c_cc[VSTOP] = 0x13;
  t.c_cc[VSUSP] = 0x1a;
  t.c_cc[VREPRINT] = 0x12;
  t.c_cc[VDISCARD] = 0x0f;
  t.c_cc[VWERASE] = 0x17;
  t.c_cc[VLNEXT] = 0x16;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  return t;
}

// A fresh temporary directory.
std::filesystem::path MakeWorkDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "codavert-e2e-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so tmpl then holds the real path.
  if (mkdtemp(tmpl.data()) == nullptr) Fail("mkdtemp");
  return tmpl;
}

// The glyph of an emulator cell, empty cells as a space.
std::string GlyphOf(const VTermScreenCell& c) {
  std::string out;
  for (std::uint32_t ch : c.chars) {
    // A cell holds a base character and any combining ones; the first end mark stops the loop, and
    // a cell without characters reads as a space.
    if (ch == 0 || ch == 0xFFFFFFFFu) break;
    AppendUtf8(out, static_cast<char32_t>(ch));
  }
  return out.empty() ? " " : out;
}

// The emulator's colour in the harness's form.
TermColor ColorOf(const VTermColor& c, bool foreground) {
  // The default test has to come first: libvterm marks a default colour with a flag on top of an
  // indexed or RGB value, so the later tests would report it as a concrete colour.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return {};
  if (VTERM_COLOR_IS_INDEXED(&c)) return TermColor::Indexed(c.indexed.idx);
  return TermColor::Rgb(c.rgb.red, c.rgb.green, c.rgb.blue);
}

// True for the glyphs that show nothing: space, no-break space, empty.
bool IsBlank(std::string_view glyph) {
  return glyph.empty() || glyph == " " || glyph == "\u00A0";
}

// A cell as text for messages.
std::string Describe(const TermCell& c) {
  std::string out = "'" + c.glyph + "' " + Describe(c.fg) + " on " + Describe(c.bg);
  if (c.blink) out += " blink";
  if (c.bold) out += " bold";
  if (c.underline) out += " underline";
  return out;
}

}  // namespace

std::string Describe(const TermColor& c) {
  char buf[32];
  switch (c.kind) {
    case TermColor::Kind::kDefault:
      return "default";
    case TermColor::Kind::kIndexed:
      return "idx " + std::to_string(c.index);
    case TermColor::Kind::kRgb:
      std::snprintf(buf, sizeof buf, "rgb %02X%02X%02X", c.r, c.g, c.b);
      return buf;
  }
  return "?";
}

bool ExitStatus::exited() const {
  return WIFEXITED(raw);
}
// Has a meaning only when exited() is true, which Describe checks before it calls this.
int ExitStatus::code() const {
  return WEXITSTATUS(raw);
}
bool ExitStatus::signaled() const {
  return WIFSIGNALED(raw);
}
// Has a meaning only when signaled() is true.
int ExitStatus::signal() const {
  return WTERMSIG(raw);
}

std::string Describe(const ExitStatus& st) {
  if (st.exited()) return "exit " + std::to_string(st.code());
  if (st.signaled()) return "signal " + std::to_string(st.signal());
  return "status " + std::to_string(st.raw);
}

// The emulator and its callbacks, which note cursor visibility, the
// alternate screen, bells and the emulator's own answers.
struct PtySession::Emulator {
  Emulator(PtySession& owner, int rows, int cols) : session(owner) {
    vt = vterm_new(rows, cols);
    if (vt == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, &Emulator::OnOutput, this);
    screen = vterm_obtain_screen(vt);
    state = vterm_obtain_state(vt);
    callbacks.settermprop = &Emulator::OnProp;
    callbacks.bell = &Emulator::OnBell;
    vterm_screen_set_callbacks(screen, &callbacks, this);
    // The program must draw on the normal screen; an emulator with an
    // alternate screen shows it when it does not.
    vterm_screen_enable_altscreen(screen, 1);
    // libvterm wants a reset before the screen is first used. The callbacks are already installed,
    // so the properties the reset sets reach OnProp and the session's fields.
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(vt); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  // Notes the terminal properties the harness reports.
  static int OnProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->session.cursor_visible_ = val->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) self->session.alt_screen_ = val->boolean != 0;
    // A result of 0 would tell libvterm that the change was refused, and it would not store the
    // new value.
    return 1;
  }
  // Counts bells.
  static int OnBell(void* user) {
    ++static_cast<Emulator*>(user)->session.bells_;
    return 1;
  }
  // The emulator's answers: to a probe, to the program, or nowhere.
  static void OnOutput(const char* s, size_t len, void* user) {
    auto* self = static_cast<Emulator*>(user);
    PtySession& ses = self->session;
    // The probe comes first, so that answers to the harness's own questions never reach the
    // program as typed input.
    if (ses.probe_ != nullptr) {
      ses.probe_->append(s, len);
    } else if (ses.options_.answer_queries && ses.master_ >= 0) {
      ses.Send(std::string_view(s, len));
    }
  }

  PtySession& session;
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermState* state = nullptr;
  // A member and not a local of the constructor, because libvterm keeps the pointer it is given.
  // Callbacks left null are not called.
  VTermScreenCallbacks callbacks{};
};

PtySession::PtySession(LaunchOptions options) : options_(std::move(options)) {
  // The emulator must exist before Start, whose program may write at once, and whose output
  // ReadOnce feeds to it.
  emu_ = std::make_unique<Emulator>(*this, options_.rows, options_.cols);
  try {
    Start(options_);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the descriptors and
    // the directory are released here. A value of -1 marks a descriptor that was not opened.
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    if (err_read_ >= 0) close(err_read_);
    std::error_code ec;
    if (!workdir_.empty()) std::filesystem::remove_all(workdir_, ec);
    throw;
  }
}

void PtySession::Start(const LaunchOptions& o) {
  workdir_ = MakeWorkDir();
  // Written before the fork, so the program finds the files in its current directory from its
  // first instruction.
  for (const auto& [name, bytes] : o.files) {
    std::ofstream out(workdir_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  termios modes = KnownCookedModes();
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(o.rows);
  ws.ws_col = static_cast<unsigned short>(o.cols);
  if (openpty(&master_, &slave_, nullptr, &modes, &ws) < 0) Fail("openpty");
  // Read back from the terminal and not copied from modes, so that LeftChanged later compares two
  // answers of the same kind.
  if (tcgetattr(slave_, &initial_modes_) < 0) Fail("tcgetattr");

  int err_pipe[2];
  // Close-on-exec keeps both ends out of the program. The copy that dup2 puts on descriptor 2 in
  // the child does not carry the flag, so standard error survives the exec.
  if (pipe2(err_pipe, O_CLOEXEC) < 0) Fail("pipe2");
  err_read_ = err_pipe[0];
  // Where the session leader of a job tells the job's process id.
  int job_pipe[2] = {-1, -1};
  if (o.job_control && pipe2(job_pipe, O_CLOEXEC) < 0) Fail("pipe2");

  // Everything the child needs, built before the fork.
  std::vector<std::string> args;
  // With a shell command the shell is started instead, and program and args are not used.
  if (o.shell_command.empty()) {
    args.push_back(o.program);
    args.insert(args.end(), o.args.begin(), o.args.end());
  } else {
    args = {"/bin/sh", "-c", o.shell_command};
  }
  // execve gets this list as the whole environment, so apart from the sanitizer settings below
  // nothing is inherited from the test process.
  std::vector<std::pair<std::string, std::optional<std::string>>> env = {
      {"TERM", o.term},
      {"LANG", "C.UTF-8"},
      {"CODAVERT_DATADIR", std::string(CODAVERT_SOURCE_DIR) + "/data"},
      {"CODAVERT_SOUND", "off"},
      {"HOME", workdir_.string()},
      {"PATH", "/usr/local/bin:/usr/bin:/bin"},
  };
  // Sanitizer settings pass through, so a sanitized build reports alike.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* v = std::getenv(name)) env.emplace_back(name, v);
  }
  for (const auto& [name, value] : o.env) {
    // The old entry goes first, so a value replaces it and nullopt removes it: {"LANG", nullopt}
    // starts the program without LANG. Entries left in env therefore hold a value, which the
    // dereference below relies on.
    std::erase_if(env, [&](const auto& e) { return e.first == name; });
    if (value) env.emplace_back(name, *value);
  }
  std::vector<std::string> env_texts;
  for (const auto& [name, value] : env) env_texts.push_back(name + "=" + *value);
  std::vector<char*> argv;
  // The pointers refer into args and env_texts, so neither vector may change before the exec. The
  // null entries end the arrays, as execve requires.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env_texts) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string dir = workdir_.string();

  pid_ = fork();
  if (pid_ < 0) Fail("fork");
  if (pid_ == 0) {
    // The child: a new session with the terminal as its controlling
    // terminal on 0, 1 and 2, standard error to the harness's pipe.
    close(master_);
    if (login_tty(slave_) < 0) _exit(126);
    // Has to follow login_tty, which puts the terminal on descriptor 2 as well. Up to the exec, a
    // failed step in the child ends it with 126, and a failed exec gives 127.
    dup2(err_pipe[1], 2);
    sigset_t none;
    // A signal mask and ignored signals survive an exec, so without this the program would start
    // with whatever the test runner had blocked or ignored.
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) signal(sig, SIG_DFL);
    if (chdir(dir.c_str()) < 0) _exit(126);
    if (o.stdin_not_terminal) {
      const int null_in = open("/dev/null", O_RDONLY);
      if (null_in < 0 || dup2(null_in, 0) < 0) _exit(126);
      close(null_in);
    }
    if (o.stdout_not_terminal) {
      const int null_out = open("/dev/null", O_WRONLY);
      if (null_out < 0 || dup2(null_out, 1) < 0) _exit(126);
      close(null_out);
    }
    if (o.job_control) {
      const pid_t job = fork();
      if (job < 0) _exit(126);
      if (job == 0) {
        // The job: its own process group, made the terminal's foreground.
        setpgid(0, 0);
        // tcsetpgrp from a group in the background raises SIGTTOU, which would stop the job right
        // here. It is ignored for this one call and set back before the exec, because an ignored
        // signal would stay ignored in the program.
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(0, getpid());
        signal(SIGTTOU, SIG_DFL);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
      }
      // Done on both sides of the fork, so the group exists whichever process runs first, and
      // before the harness learns the process id.
      setpgid(job, job);
      ssize_t told = write(job_pipe[1], &job, sizeof job);
      (void)told;
      // The session leader ends as the job ends.
      int raw = 0;
      while (waitpid(job, &raw, 0) < 0 && errno == EINTR) {
      }
      if (WIFSIGNALED(raw)) {
        // The harness waits for the leader and not for the job, so the leader ends in the same
        // way: a job killed by SIGTERM makes the leader die of SIGTERM, and Describe says "signal
        // 15". A job that exits with 3 makes it exit with 3.
        signal(WTERMSIG(raw), SIG_DFL);
        kill(getpid(), WTERMSIG(raw));
      }
      _exit(WIFEXITED(raw) ? WEXITSTATUS(raw) : 126);
    }
    execve(argv[0], argv.data(), envp.data());
    const char msg[] = "harness: cannot execute the program\n";
    ssize_t ignored = write(2, msg, sizeof msg - 1);
    (void)ignored;
    _exit(127);
  }
  // While the harness held this end open, reading standard error would never report its end.
  close(err_pipe[1]);
  job_pid_ = pid_;
  if (o.job_control) {
    // Closed before the read, so a leader that ends without telling a process id gives 0 bytes,
    // which is reported below, and not an endless wait.
    close(job_pipe[1]);
    pid_t job = -1;
    ssize_t got = 0;
    do {
      got = read(job_pipe[0], &job, sizeof job);
    } while (got < 0 && errno == EINTR);
    close(job_pipe[0]);
    if (got != static_cast<ssize_t>(sizeof job)) throw std::runtime_error("no job started");
    job_pid_ = job;
  }
  SetNonBlocking(master_);
  SetNonBlocking(err_read_);
}

PtySession::~PtySession() {
  // SIGKILL to the leader does not reach the job, which sits in a process group of its own, so the
  // job is killed by its own id. Running() is asked first so that an id is not signalled after the
  // leader was seen to end.
  if (job_pid_ != pid_ && Running()) kill(job_pid_, SIGKILL);
  if (Running()) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
  close(master_);
  close(slave_);
  close(err_read_);
  std::error_code ec;
  std::filesystem::remove_all(workdir_, ec);
}

// Returns only when the terminal has taken all the bytes. An interrupted write falls through the
// branches and is tried again; other errors throw. Output read meanwhile is recorded as usual.
void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      // The terminal's input queue is full: read output meanwhile, and
      // write again as soon as the queue has room (a program that writes
      // little while it reads must not be kept waiting for more keys).
      pollfd p{master_, POLLIN | POLLOUT, 0};
      if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) ReadOnce(0ms);
    } else if (n < 0 && errno != EINTR) {
      Fail("write to the terminal");
    }
  }
}

namespace {

// Length of the longest prefix of bytes that does not end inside a UTF-8
// character.
std::size_t WholeUtf8Prefix(std::string_view bytes) {
  // Walks back to the last lead byte and checks whether its character is complete. For 61 E2 99
  // the lead E2 is 2 back and needs 3, so the prefix is 1 byte and E2 99 waits. Three continuation
  // bytes in a row return the full length, so malformed text is not held back for ever.
  const std::size_t n = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto c = static_cast<unsigned char>(bytes[n - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    if (c < 0xC0) return n;            // ASCII
    const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    return back < need ? n - back : n;
  }
  return n;
}

}  // namespace

void PtySession::AnswerKeyboardProtocol(std::string_view bytes) {
  const auto count = [&](std::string_view what) {
    int n = 0;
    for (auto at = bytes.find(what); at != std::string_view::npos; at = bytes.find(what, at + 1)) {
      ++n;
    }
    return n;
  };
  keyboard_flags_pushed_ += count("\x1b[>1u");
  // Pops beyond what was pushed leave the depth at 0: one push and two pops in a block starting
  // from 0 give 0, not -1, so a later push counts in full.
  keyboard_flags_pushed_ = std::max(0, keyboard_flags_pushed_ - count("\x1b[<u"));
  if (count("\x1b[?u") == 0) return;
  Send(keyboard_flags_pushed_ > 0 ? "\x1b[?1u" : "\x1b[?0u");
  // With answer_queries off the emulator's own answers are dropped, so the device attributes reply
  // is sent from here, behind the answer about the flags.
  if (!options_.answer_queries) Send("\x1b[?62;22c");
}

// Waits up to the given time for something to arrive, then drains both descriptors. True means
// that terminal output came; text on standard error alone is kept but returns false, so it does
// not prolong WaitQuiet.
bool PtySession::ReadOnce(std::chrono::milliseconds wait) {
  std::array<pollfd, 2> fds = {{{master_, POLLIN, 0}, {err_read_, POLLIN, 0}}};
  const nfds_t count = err_read_ >= 0 ? 2 : 1;
  int ready = poll(fds.data(), count, static_cast<int>(wait.count()));
  if (ready <= 0) return false;
  bool got = false;
  std::array<char, 4096> buf;
  for (;;) {
    ssize_t n = read(master_, buf.data(), buf.size());
    if (n <= 0) break;
    got = true;
    last_byte_time_ = Clock::now();
    bytes_read_ += static_cast<std::uint64_t>(n);
    output_.append(buf.data(), static_cast<std::size_t>(n));
    // The protocol's answer goes out before the emulator's to the device
    // attributes query that follows it.
    if (options_.keyboard_protocol) {
      AnswerKeyboardProtocol(std::string_view(buf.data(), static_cast<std::size_t>(n)));
    }
    // The emulator is given whole UTF-8 characters only: a character split
    // between two reads waits for its last bytes. A terminal of ISO-8859-1
    // is the emulator given each byte as the Latin 1 character it is
    // (libvterm has no Latin 1 mode of its own).
    if (options_.utf8) {
      unfed_.append(buf.data(), static_cast<std::size_t>(n));
    } else {
      // Byte E9, for example, goes in as C3 A9.
      for (ssize_t i = 0; i < n; ++i) AppendUtf8(unfed_, static_cast<unsigned char>(buf[i]));
    }
    const std::size_t whole = WholeUtf8Prefix(unfed_);
    vterm_input_write(emu_->vt, unfed_.data(), whole);
    unfed_.erase(0, whole);
  }
  if (err_read_ >= 0) {
    for (;;) {
      ssize_t n = read(err_read_, buf.data(), buf.size());
      if (n > 0) {
        errors_.append(buf.data(), static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) {
        // A pipe at its end counts as ready in every poll, so keeping it would make the waits
        // return at once and the loops around ReadOnce spin.
        close(err_read_);
        err_read_ = -1;
      }
      break;
    }
  }
  return got;
}

void PtySession::Pump(std::chrono::milliseconds duration) {
  const auto end = Clock::now() + duration;
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    // A rest below one millisecond is cut to 0, so the last turns poll without waiting until the
    // end has passed.
    ReadOnce(std::chrono::duration_cast<std::chrono::milliseconds>(end - now));
  }
}

// The condition is tested before the clock, so even a timeout of 0 tests it once. Each wait is cut
// to 50 ms, because a condition may depend on something that brings no output, such as the state
// of a process.
bool PtySession::WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    if (pred()) return true;
    const auto now = Clock::now();
    if (now >= end) return false;
    bool got =
        ReadOnce(std::min(50ms, std::chrono::duration_cast<std::chrono::milliseconds>(end - now)));
    // A program that has ended and left nothing to read changes nothing
    // more.
    if (!got && !Running() && !ReadOnce(0ms)) return pred();
  }
}

// Ends after quiet time without terminal output or at the timeout, and does not tell which, so the
// caller has to check the screen itself.
void PtySession::WaitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  auto last = Clock::now();
  for (auto now = last; now < end && now - last < quiet; now = Clock::now()) {
    if (ReadOnce(10ms)) last = Clock::now();
  }
}

std::string PtySession::RowText(int row) const {
  std::string out;
  for (int col = 1; col <= options_.cols; ++col) out += Cell(row, col).glyph;
  return out;
}

std::string PtySession::ScreenText() const {
  std::string out;
  for (int row = 1; row <= options_.rows; ++row) out += RowText(row) + "\n";
  return out;
}

TermCell PtySession::Cell(int row, int col) const {
  VTermScreenCell c{};
  // Rows and columns count from 1 in the harness and from 0 in libvterm: cell 1,1 is position 0,0.
  // The cursor getters add the 1 back.
  vterm_screen_get_cell(emu_->screen, VTermPos{row - 1, col - 1}, &c);
  TermCell out;
  out.glyph = GlyphOf(c);
  out.fg = ColorOf(c.fg, true);
  out.bg = ColorOf(c.bg, false);
  out.blink = c.attrs.blink != 0;
  out.bold = c.attrs.bold != 0;
  out.underline = c.attrs.underline != 0;
  return out;
}

int PtySession::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(emu_->state, &pos);
  return pos.row + 1;
}

int PtySession::CursorCol() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(emu_->state, &pos);
  return pos.col + 1;
}

bool PtySession::CursorVisible() const {
  return cursor_visible_;
}

// Looks at the pen, the attributes the next character written would get, and not at cells already
// drawn. It thus shows whether the program reset its colours at the end.
bool PtySession::PenIsDefault() const {
  VTermValue v{};
  vterm_state_get_penattr(emu_->state, VTERM_ATTR_FOREGROUND, &v);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&v.color)) return false;
  vterm_state_get_penattr(emu_->state, VTERM_ATTR_BACKGROUND, &v);
  if (!VTERM_COLOR_IS_DEFAULT_BG(&v.color)) return false;
  for (VTermAttr a : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
    vterm_state_get_penattr(emu_->state, a, &v);
    if (v.boolean) return false;
  }
  // Underline is read as a number because libvterm tells several styles apart; 0 is none.
  vterm_state_get_penattr(emu_->state, VTERM_ATTR_UNDERLINE, &v);
  return v.number == 0;
}

// Presses Up in the emulator and looks at what it would send: ESC O A in application mode, ESC [ A
// otherwise. The probe catches the bytes, so the program sees no key. It points to a local string
// and must be cleared before the return.
bool PtySession::CursorKeysApplication() {
  std::string answer;
  probe_ = &answer;
  vterm_keyboard_key(emu_->vt, VTERM_KEY_UP, VTERM_MOD_NONE);
  probe_ = nullptr;
  return answer == "\x1bOA";
}

// Feeds the query to the emulator as if the program had written it. It enters the same parser as
// the program's output, so it should be asked when that output is at rest and not in the middle of
// an escape sequence.
std::string PtySession::Ask(std::string_view query) {
  std::string answer;
  probe_ = &answer;
  vterm_input_write(emu_->vt, query.data(), query.size());
  probe_ = nullptr;
  return answer;
}

std::string PtySession::ModesText() {
  struct Mode {
    const char* name;
    int number;
  };
  constexpr Mode kDecModes[] = {
      {"cursor keys", 1},    {"reverse video", 5},       {"origin", 6},
      {"auto-wrap", 7},      {"cursor shown", 25},       {"mouse clicks", 1000},
      {"mouse drags", 1002}, {"mouse motion", 1003},     {"focus reports", 1004},
      {"SGR mouse", 1006},   {"alternate screen", 1047}, {"bracketed paste", 2004},
  };
  std::string out;
  for (const Mode& m : kDecModes) {
    // The answers stay in their raw form, so the text serves to compare two moments of a session:
    // equal texts mean that none of these modes changed.
    out += std::string(m.name) + ": " + Ask("\x1b[?" + std::to_string(m.number) + "$p") + "\n";
  }
  out += "scroll region: " + Ask("\x1bP$qr\x1b\\") + "\n";
  out += "cursor shape: " + Ask("\x1bP$q q\x1b\\") + "\n";
  std::string keypad;
  probe_ = &keypad;
  vterm_keyboard_key(emu_->vt, VTERM_KEY_KP_1, VTERM_MOD_NONE);
  probe_ = nullptr;
  out += "keypad 1 sends: " + keypad + "\n";
  return out;
}

void PtySession::Resize(int rows, int cols) {
  // The emulator changes first, so that what the program draws after its SIGWINCH meets a screen
  // of the new size. The options change too because RowText and Dump take their bounds from them.
  vterm_set_size(emu_->vt, rows, cols);
  options_.rows = rows;
  options_.cols = cols;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (ioctl(master_, TIOCSWINSZ, &ws) < 0) Fail("TIOCSWINSZ");
}

void PtySession::SendSignal(int sig) {
  // Goes to the job, which without job control is the child itself.
  if (Running()) kill(job_pid_, sig);
}

bool PtySession::Stopped() const {
  const std::string stat = testing::ProcessStat(job_pid_);
  // ProcessStat starts at the state letter: T is stopped by a signal, t by a tracer. A process
  // that is gone gives an empty string and counts as not stopped.
  return !stat.empty() && (stat[0] == 'T' || stat[0] == 't');
}

void PtySession::CloseTerminal() {
  // Closing the master hangs the terminal up for the program. With -1 in its place poll passes
  // over the descriptor and OnOutput drops the emulator's answers.
  close(master_);
  master_ = -1;
}

void PtySession::Inject(std::string_view bytes) {
  // Changes the emulated screen only: the program is not involved, and output() and the byte
  // counts stay as they are.
  vterm_input_write(emu_->vt, bytes.data(), bytes.size());
}

bool PtySession::Running() {
  if (status_) return false;
  int raw = 0;
  // A child can be waited for only once, so the status is kept in status_ and later calls answer
  // from it. With job control this is the session leader, which ends as the job does.
  pid_t r = waitpid(pid_, &raw, WNOHANG);
  if (r == pid_) status_ = ExitStatus{raw};
  return !status_;
}

// Keeps reading while it waits, since a program blocked on a full terminal could not end. The
// result is empty when the program still runs at the timeout.
std::optional<ExitStatus> PtySession::WaitExit(std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (Running() && Clock::now() < end) ReadOnce(20ms);
  // What the program wrote before it ended is still in the terminal.
  while (ReadOnce(0ms)) {
  }
  return status_;
}

double PtySession::CpuSeconds() const {
  const std::string stat = testing::ProcessStat(pid_);
  if (stat.empty()) return -1;
  std::istringstream fields(stat);
  // State, ppid, pgrp, session, tty, tpgid, flags, minflt, cminflt, majflt,
  // cmajflt, utime, stime.
  std::string skip;
  // Eleven fields, from the state to cmajflt, stand before utime. Both times are in clock ticks:
  // 30 and 20 at 100 ticks a second give 0.5. A process that is gone gives -1.
  for (int i = 0; i < 11; ++i) fields >> skip;
  double utime = 0, stime = 0;
  fields >> utime >> stime;
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

termios PtySession::CurrentModes() const {
  termios t{};
  // The harness holds its own descriptor of the slave side, so the modes can still be read after
  // the program has ended.
  if (tcgetattr(slave_, &t) < 0) Fail("tcgetattr");
  return t;
}

std::uint64_t PtySession::TakeBytes() {
  // Counts since the last call: with 500 bytes read at the first call and 620 at the second, the
  // results are 500 and 120.
  std::uint64_t n = bytes_read_ - bytes_taken_;
  bytes_taken_ = bytes_read_;
  return n;
}

std::string PtySession::Dump() const {
  std::ostringstream out;
  out << "--- emulated screen ---\n";
  for (int row = 1; row <= options_.rows; ++row) {
    char num[16];
    std::snprintf(num, sizeof num, "%2d|", row);
    out << num << RowText(row) << "|\n";
  }
  out << "cursor " << CursorRow() << "," << CursorCol() << (cursor_visible_ ? " shown" : " hidden")
      << "; " << bytes_read_ << " bytes read";
  if (status_) out << "; program ended: " << Describe(*status_);
  out << "\n";
  if (!errors_.empty()) out << "--- standard error ---\n" << errors_;
  return out.str();
}

// Colours 8 to 15 are the bright forms of 0 to 7. Colour 12 takes the table's entry 4, plus 8 with
// sixteen colours; with eight it stays at entry 4, and ExpectedBold asks for bold instead.
TermColor ExpectedFg(int dos, Palette palette) {
  switch (palette) {
    case Palette::kAnsi16:
      return TermColor::Indexed(kAnsiOfDos[dos & 7] + (dos >= 8 ? 8 : 0));
    case Palette::kAnsi8:
      return TermColor::Indexed(kAnsiOfDos[dos & 7]);
    case Palette::kVga:
      return TermColor::Rgb(kVgaPalette[dos & 15].r, kVgaPalette[dos & 15].g,
                            kVgaPalette[dos & 15].b);
    case Palette::kNone:
      return {};
  }
  return {};
}

TermColor ExpectedBg(int dos, Palette palette) {
  // Only the low three bits count for a background, so 12 is expected to look like 4.
  return ExpectedFg(dos & 7, palette);
}

bool ExpectedBold(int dos, Palette palette) {
  return (palette == Palette::kAnsi8 || palette == Palette::kNone) && dos >= 8;
}

bool ExpectedUnderline(int dos, Palette palette) {
  // Without colours, the command letters' red.
  return palette == Palette::kNone && dos == color::kRed;
}

Screen ScriptedScreen(const std::vector<std::string>& keys, const std::string& data_dir) {
  ScriptedConsole con;
  con.SetDataDir(data_dir.empty() ? testing::ShippedDataDir() : data_dir);
  for (const std::string& k : keys) con.Key(k);
  Session session;
  // The result is not needed: the screen is taken where the script ran out or the program ended,
  // whichever came first.
  testing::RunScript(con, session);
  return con.screen();
}

std::string ScreenDifferences(const PtySession& s, const Screen& expected, Compare how) {
  const Palette palette = how.palette;
  std::ostringstream out;
  int count = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      // The scripted clock stands still while the program under test shows the real time, so these
      // cells can be left out; ClockFieldProblems checks their form instead.
      if (how.skip_clock && row == kClockRow &&
          ((col >= kTimeCol && col < kTimeCol + kClockWidth) ||
           (col >= kDateCol && col < kDateCol + kClockWidth))) {
        continue;
      }
      const codavert::Cell& want = expected.At(row, col);
      TermCell exp;
      exp.glyph = how.glyph ? how.glyph(want.code) : CellGlyph(expected, want);
      exp.fg = ExpectedFg(want.attr.fg, palette);
      exp.bg = ExpectedBg(want.attr.bg, palette);
      exp.blink = want.attr.blink;
      exp.bold = ExpectedBold(want.attr.fg, palette);
      exp.underline = ExpectedUnderline(want.attr.fg, palette);
      const TermCell got = s.Cell(row, col);
      bool same;
      // On a blank cell only the background is compared, because a difference in the text colour
      // or boldness cannot be seen there. Space and no-break space count as the same.
      if (IsBlank(exp.glyph)) {
        same = IsBlank(got.glyph) && got.bg == exp.bg;
      } else {
        same = got.glyph == exp.glyph && got.fg == exp.fg && got.bg == exp.bg &&
               got.blink == exp.blink && got.bold == exp.bold && got.underline == exp.underline;
      }
      // The count goes on past the 20 cells that are written out: 45 differing cells give 20 lines
      // and "... 25 more cells differ".
      if (!same && ++count <= 20) {
        out << "row " << row << " col " << col << ": " << Describe(got) << ", expected "
            << Describe(exp) << "\n";
      }
    }
  }
  if (count > 20) out << "... " << count - 20 << " more cells differ\n";
  if (!how.cursor) return out.str();
  if (s.CursorVisible() != expected.CursorVisible()) {
    out << "cursor " << (s.CursorVisible() ? "shown" : "hidden") << ", expected "
        << (expected.CursorVisible() ? "shown" : "hidden") << "\n";
  } else if (expected.CursorVisible() &&
             (s.CursorRow() != expected.CursorRow() || s.CursorCol() != expected.CursorCol())) {
    out << "cursor at " << s.CursorRow() << "," << s.CursorCol() << ", expected "
        << expected.CursorRow() << "," << expected.CursorCol() << "\n";
  }
  return out.str();
}

std::string WaitForScreen(PtySession& s, const Screen& expected, Compare how,
                          std::chrono::milliseconds timeout) {
  if (s.WaitFor([&] { return ScreenDifferences(s, expected, how).empty(); }, timeout)) return "";
  // Dump is never empty, so a timeout cannot be taken for success even if the screen comes to
  // match between the last test and this comparison.
  return ScreenDifferences(s, expected, how) + s.Dump();
}

std::string ClockFieldProblems(const PtySession& s) {
  // Single-digit hours are padded with a space: " 9:05 am" matches, while "9:05 am" and "13:05 pm"
  // do not.
  static const std::regex kTime("(1[0-2]| [1-9]):[0-5][0-9] [ap]m");
  static const std::regex kDate("(0[1-9]|1[0-2])/(0[1-9]|[12][0-9]|3[01])/[0-9]{2}");
  std::string problems;
  std::string time, date;
  for (int col = kTimeCol; col < kTimeCol + kClockWidth; ++col)
    time += s.Cell(kClockRow, col).glyph;
  for (int col = kDateCol; col < kDateCol + kClockWidth; ++col)
    date += s.Cell(kClockRow, col).glyph;
  if (!std::regex_match(time, kTime)) problems += "time field reads '" + time + "'\n";
  if (!std::regex_match(date, kDate)) problems += "date field reads '" + date + "'\n";
  return problems;
}

bool WaitForStartScreen(PtySession& s) {
  return s.WaitFor(
      [&] { return s.RowText(23).find("Strike any key to continue") != std::string::npos; });
}

std::string StartToMainScreen(PtySession& s, Compare how) {
  if (!WaitForStartScreen(s)) return "no start screen\n" + s.Dump();
  s.Send(" ");
  // The expected screen comes from the scripted console given the same single key, so both
  // programs have to start from the shipped data.
  return WaitForScreen(s, ScriptedScreen({" "}), how);
}

std::string LeftChanged(PtySession& s) {
  // Each check adds a line of its own, so an empty result means that nothing was found changed.
  // The early checks ask the terminal and the emulator; the later ones search the raw output for
  // the last switch of each kind.
  std::string out = ModeDifferences(s.initial_modes(), s.CurrentModes());
  if (!s.CursorVisible()) out += "cursor left hidden\n";
  if (!s.PenIsDefault()) out += "colours or attributes left set\n";
  if (s.CursorKeysApplication()) out += "cursor keys left in application mode\n";
  if (s.AltScreen()) out += "alternate screen left on\n";
  const std::string& o = s.output();
  const std::size_t begin = o.rfind("\x1b[?2026h");
  const std::size_t end = o.rfind("\x1b[?2026l");
  // The last opening sequence needs a closing one behind it. Output that never opened an update
  // passes.
  if (begin != std::string::npos && (end == std::string::npos || end < begin)) {
    out += "synchronized update left open\n";
  }
  // A mode turned on after it was last turned off is still on.
  const auto left_on = [&](std::string_view on, std::string_view off) {
    const std::size_t last_on = o.rfind(on);
    const std::size_t last_off = o.rfind(off);
    // For on, off, on the last on stands behind the last off, so the mode is reported; for on, off
    // it is not. A mode that was never turned on is not reported either.
    return last_on != std::string::npos && (last_off == std::string::npos || last_off < last_on);
  };
  if (left_on("\x1b[>1u", "\x1b[<u")) out += "keyboard protocol flag left pushed\n";
  if (left_on("\x1b[?1000h", "\x1b[?1000l")) out += "mouse reports left on\n";
  if (left_on("\x1b[?1006h", "\x1b[?1006l")) out += "SGR mouse reports left on\n";
  return out;
}

std::string ModeDifferences(const termios& before, const termios& after) {
  std::ostringstream out;
  auto flag = [&](const char* name, tcflag_t a, tcflag_t b) {
    // Returns the stream to decimal, since the control characters below are numbered in it.
    if (a != b) out << name << " " << std::hex << a << " became " << b << std::dec << "\n";
  };
  flag("c_iflag", before.c_iflag, after.c_iflag);
  flag("c_oflag", before.c_oflag, after.c_oflag);
  flag("c_cflag", before.c_cflag, after.c_cflag);
  flag("c_lflag", before.c_lflag, after.c_lflag);
  for (int i = 0; i < NCCS; ++i) {
    if (before.c_cc[i] != after.c_cc[i]) {
      // A control character is an unsigned char, which the stream would print as a character; as
      // an int it shows its number.
      out << "c_cc[" << i << "] " << int{before.c_cc[i]} << " became " << int{after.c_cc[i]}
          << "\n";
    }
  }
  if (cfgetispeed(&before) != cfgetispeed(&after) || cfgetospeed(&before) != cfgetospeed(&after)) {
    out << "speed changed\n";
  }
  return out.str();
}

}  // namespace codavert::e2e
