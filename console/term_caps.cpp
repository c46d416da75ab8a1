// Terminal capabilities from terminfo (ncurses' tinfo library).
#include "console/term_caps.h"

#include <string>

#include "console/terminal_console.h"

// term.h defines many short macros; it stays in this file.
#include <curses.h>
#include <term.h>

namespace codavert {

ColorMode ChooseColorMode(int colors, std::string_view colorterm) {
  if (colorterm == "truecolor" || colorterm == "24bit") return ColorMode::kTrueColor;
  return colors >= 16 ? ColorMode::kAnsi16 : ColorMode::kAnsi8;
}

namespace {

// The terminfo entry of one terminal type, current for as long as it lives;
// the entry current before comes back afterwards.
class TermInfo {
 public:
  // Loads the entry; ok() tells whether terminfo knows the type.
  explicit TermInfo(const std::string& term) : previous_(cur_term) {
    int status = 0;
    if (setupterm(term.c_str(), -1, &status) == OK && status == 1) mine_ = cur_term;
  }
  ~TermInfo() {
    set_curterm(previous_);
    if (mine_ != nullptr && mine_ != previous_) del_curterm(mine_);
  }
  TermInfo(const TermInfo&) = delete;
  TermInfo& operator=(const TermInfo&) = delete;

  bool ok() const { return mine_ != nullptr; }
  // A numeric capability (-1 when absent).
  int Number(const char* name) const { return tigetnum(name); }
  // True when the string capability is present.
  bool Has(const char* name) const {
    char* s = tigetstr(name);
    return s != nullptr && s != reinterpret_cast<char*>(-1) && *s != '\0';
  }
  // A boolean capability.
  bool Flag(const char* name) const { return tigetflag(name) > 0; }

 private:
  TERMINAL* previous_;
  TERMINAL* mine_ = nullptr;
};

}  // namespace

RenderCaps LoadTermCaps(std::string_view term, std::string_view colorterm) {
  const std::string name(term);
  if (name.empty()) throw TerminalUnavailable("TERM is not set; it names the terminal type");
  if (name == "dumb") throw TerminalUnavailable("the terminal (TERM=dumb) cannot place the cursor");
  TermInfo info(name);
  if (!info.ok()) throw TerminalUnavailable("unknown terminal type TERM=" + name);
  if (!info.Has("cup") || info.Flag("hc")) {
    throw TerminalUnavailable("the terminal (TERM=" + name + ") cannot place the cursor");
  }
  RenderCaps caps;
  caps.color = ChooseColorMode(info.Number("colors"), colorterm);
  caps.scroll_region = info.Has("csr");
  return caps;
}

}  // namespace codavert
