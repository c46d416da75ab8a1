// ncurses given the session's cells: a screen of its own on a pseudo-terminal
// (newterm), each cell written with setcchar and mvwadd_wchnstr in its colour
// pair (blink as A_BLINK), then a refresh; the bytes that arrive on the
// terminal's other end are what ncurses sent.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/output_bytes.h"
#include "console/model/cp437.h"
#include "tests/support/terminal_harness.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace codavert::bench {

namespace {

// A file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int* out() { return &fd_; }

 private:
  int fd_;
};

// A stdio stream, closed when it goes.
class Stream {
 public:
  Stream(int fd, const char* mode) : f_(fdopen(dup(fd), mode)) {
    if (f_ == nullptr) throw std::runtime_error("fdopen failed");
  }
  ~Stream() { std::fclose(f_); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  FILE* get() const { return f_; }

 private:
  FILE* f_;
};

// The process's locale switched to UTF-8 for ncurses's wide characters, and
// back afterwards.
class Utf8Locale {
 public:
  Utf8Locale() : old_(std::setlocale(LC_ALL, nullptr)) {
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) {
      throw std::runtime_error("no C.UTF-8 locale");
    }
  }
  ~Utf8Locale() { std::setlocale(LC_ALL, old_.c_str()); }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;

 private:
  std::string old_;
};

// An ncurses screen made current; ended and freed when it goes.
class CursesScreen {
 public:
  CursesScreen(std::string_view term, FILE* out, FILE* in)
      : screen_(newterm(std::string(term).c_str(), out, in)) {
    if (screen_ == nullptr) throw std::runtime_error("newterm failed");
    set_term(screen_);
  }
  ~CursesScreen() {
    endwin();
    delscreen(screen_);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

 private:
  SCREEN* screen_;
};

// Everything waiting on the pseudo-terminal's master side.
std::string Drain(int master) {
  std::string out;
  std::array<char, 8192> buf;
  for (;;) {
    ssize_t n = read(master, buf.data(), buf.size());
    if (n > 0) {
      out.append(buf.data(), static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return out;
    }
  }
}

// The colour pair of a DOS attribute: one pair per foreground and background.
short PairOf(const Attr& a) {
  return static_cast<short>(1 + a.fg * 8 + a.bg);
}

// The ncurses colour (ANSI numbering) of a DOS colour.
short CursesColor(int dos) {
  return static_cast<short>(e2e::ExpectedFg(dos, e2e::Palette::kAnsi16).index);
}

// The wide character shown for a code (control characters as spaces).
wchar_t WideGlyph(std::uint8_t code) {
  const char32_t cp = kCp437Glyphs[code];
  if (cp < 0x20 || cp == 0x7F) return L' ';
  return static_cast<wchar_t>(cp);
}

// Puts one screen's cells and cursor into stdscr.
void WriteCells(const Screen& s) {
  std::array<cchar_t, kCols> row{};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = s.At(r, c);
      const wchar_t text[2] = {WideGlyph(cell.code), L'\0'};
      setcchar(&row[static_cast<std::size_t>(c - 1)], text, cell.attr.blink ? A_BLINK : A_NORMAL,
               PairOf(cell.attr), nullptr);
    }
    mvwadd_wchnstr(stdscr, r - 1, 0, row.data(), kCols);
  }
  if (s.CursorVisible()) {
    leaveok(stdscr, FALSE);
    curs_set(1);
    wmove(stdscr, s.CursorRow() - 1, s.CursorCol() - 1);
  } else {
    leaveok(stdscr, TRUE);
    curs_set(0);
  }
}

}  // namespace

std::vector<std::string> NcursesOutput(const std::vector<SessionStep>& steps,
                                       std::string_view term) {
  termios modes{};
  cfmakeraw(&modes);
  winsize ws{};
  ws.ws_row = kRows;
  ws.ws_col = kCols;
  Fd master, slave;
  if (openpty(master.out(), slave.out(), nullptr, &modes, &ws) < 0) {
    throw std::runtime_error("openpty failed");
  }
  const int flags = fcntl(master.get(), F_GETFL);
  fcntl(master.get(), F_SETFL, flags | O_NONBLOCK);

  Utf8Locale locale;
  Stream out(slave.get(), "w");
  Stream in(slave.get(), "r");
  std::vector<std::string> bytes;
  {
    // The window's size wins over LINES and COLUMNS of the environment.
    use_tioctl(TRUE);
    CursesScreen screen(term, out.get(), in.get());
    if (LINES != kRows || COLS != kCols) throw std::runtime_error("ncurses sees another size");
    raw();
    noecho();
    nonl();
    typeahead(-1);
    start_color();
    for (int fg = 0; fg < 16; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        init_pair(PairOf(Attr{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg), false}),
                  CursesColor(fg), CursesColor(bg));
      }
    }
    Drain(master.get());  // the start-up bytes
    for (const SessionStep& step : steps) {
      WriteCells(step.screen);
      wrefresh(stdscr);
      bytes.push_back(Drain(master.get()));
    }
  }
  Drain(master.get());  // the closing bytes
  return bytes;
}

}  // namespace codavert::bench
