// Terminal capabilities from terminfo (ncurses' tinfo library, loaded when
// the full screen starts: a one-shot query never needs it, and loading it
// with the program would cost every query its relocations).
#include "console/terminal/terminfo.h"

#include <string>

#include "console/base/shared_library.h"
#include "console/terminal/renderer.h"

// term.h defines many short macros; it stays in this file.
#include <curses.h>
#include <term.h>

namespace codavert {

ColorMode ChooseColorMode(int colors, DirectColor direct, ColorSettings settings) {
  if (colors < 8 || settings.no_color) return ColorMode::kNone;
  if (settings.colorterm == "truecolor" || settings.colorterm == "24bit" ||
      direct == DirectColor::kYes) {
    return ColorMode::kTrueColor;
  }
  return colors >= 16 ? ColorMode::kAnsi16 : ColorMode::kAnsi8;
}

namespace {

// What the entry is read with from libtinfo: its functions and the names of
// the standard string capabilities (strnames).
// clang-format off
#define CODAVERT_TINFO_SYMBOLS(X) \
  X(setupterm) X(set_curterm) X(del_curterm) X(tigetnum) X(tigetstr) X(tigetflag) X(tiparm) \
  X(strnames)
// clang-format on

CODAVERT_LIBRARY_TABLE(TinfoLibrary, CODAVERT_TINFO_SYMBOLS);

// libtinfo, loaded at the first call; null when it is missing or lacks a
// symbol.
const TinfoLibrary* Tinfo() {
  return LoadOnce<TinfoLibrary>(CODAVERT_TINFO_SONAME);
}

// A capability string without its padding ("$<5>").
std::string WithoutPadding(const char* s) {
  std::string out;
  for (; *s != '\0'; ++s) {
    if (s[0] == '$' && s[1] == '<') {
      const char* close = s + 2;
      while (*close != '\0' && *close != '>') ++close;
      if (*close == '>') {
        s = close;
        continue;
      }
    }
    out += *s;
  }
  return out;
}

// The terminfo entry of one terminal type, current for as long as it lives;
// the entry current before comes back afterwards.
class TermInfo {
 public:
  // Loads the entry; ok() tells whether terminfo knows the type.
  TermInfo(const TinfoLibrary& tinfo, const std::string& term)
      : tinfo_(tinfo), previous_(Current()) {
    int status = 0;
    if (tinfo_.setupterm(term.c_str(), -1, &status) == OK && status == 1) mine_ = Current();
  }
  ~TermInfo() {
    tinfo_.set_curterm(previous_);
    if (mine_ != nullptr && mine_ != previous_) tinfo_.del_curterm(mine_);
  }
  TermInfo(const TermInfo&) = delete;
  TermInfo& operator=(const TermInfo&) = delete;

  bool ok() const { return mine_ != nullptr; }
  // A numeric capability (-1 when absent).
  int Number(const char* name) const { return tinfo_.tigetnum(name); }
  // True when the string capability is present.
  bool Has(const char* name) const {
    char* s = tinfo_.tigetstr(name);
    return s != nullptr && s != reinterpret_cast<char*>(-1) && *s != '\0';
  }
  // A boolean capability.
  bool Flag(const char* name) const { return tinfo_.tigetflag(name) > 0; }
  // Every key capability of the entry, the extended ones included.
  KeyStrings Keys() const {
    // The entry's own layout (as term.h's capability macros read it): the
    // standard strings in strnames order, then the extended ones, whose
    // names follow the extended booleans' and numbers' in ext_Names.
    const auto* entry = reinterpret_cast<const TERMTYPE*>(mine_);
    const int standard = entry->num_Strings - entry->ext_Strings;
    KeyStrings keys;
    for (int i = 0; i < entry->num_Strings; ++i) {
      const char* value = entry->Strings[i];
      if (value == nullptr || value == reinterpret_cast<char*>(-1) || *value == '\0') continue;
      const char* name =
          i < standard
              ? (*tinfo_.strnames)[i]
              : entry->ext_Names[entry->ext_Booleans + entry->ext_Numbers + (i - standard)];
      if (name != nullptr && name[0] == 'k') keys.emplace(name, value);
    }
    return keys;
  }
  // A string capability without its padding ("$<5>"); "" when absent.
  std::string Text(const char* name) const {
    return Has(name) ? WithoutPadding(tinfo_.tigetstr(name)) : std::string();
  }
  // A parameterized string capability with its parameters filled in,
  // without padding; "" when absent.
  std::string Expand(const char* name, int p1, int p2 = 0) const {
    if (!Has(name)) return {};
    const char* s = tinfo_.tiparm(tinfo_.tigetstr(name), p1, p2);
    return s != nullptr ? WithoutPadding(s) : std::string();
  }
  // Whether the entry says the terminal takes direct colour: the RGB
  // capability (a flag, a number or a string, as ncurses allows), tmux's
  // Tc, or an entry named for it.
  DirectColor Direct(std::string_view term) const {
    const bool rgb = Flag("RGB") || Number("RGB") > 0 || Has("RGB") || Flag("Tc");
    const bool named = term.find("-direct") != std::string_view::npos;
    return rgb || named ? DirectColor::kYes : DirectColor::kNo;
  }

 private:
  // The current entry, as set_curterm gives it back: the cur_term variable
  // a program linked with the library reads may be a copy of the library's.
  TERMINAL* Current() const {
    TERMINAL* current = tinfo_.set_curterm(nullptr);
    tinfo_.set_curterm(current);
    return current;
  }

  const TinfoLibrary& tinfo_;
  TERMINAL* previous_;
  TERMINAL* mine_ = nullptr;
};

}  // namespace

namespace {

// The ANSI strings the renderer writes, as terminfo would give them with
// sample parameters: row 5, column 10 (parameters 4 and 9) for the cursor;
// red and blue for the colours.
constexpr std::string_view kAnsiCup = "\x1b[5;10H";
constexpr std::string_view kAnsiCuf = "\x1b[3C";
constexpr std::string_view kAnsiHpa = "\x1b[10G";
constexpr std::string_view kAnsiCsr = "\x1b[1;24r";
constexpr std::string_view kAnsiEl = "\x1b[K";
constexpr std::string_view kAnsiEd = "\x1b[J";
constexpr std::string_view kAnsiEch = "\x1b[5X";
constexpr std::string_view kAnsiRed = "\x1b[31m";
constexpr std::string_view kAnsiBrightRed = "\x1b[91m";
constexpr std::string_view kAnsiBlueBackground = "\x1b[44m";

}  // namespace

TerminalEntry LoadTerminalEntry(std::string_view term, ColorSettings settings) {
  const std::string name(term);
  if (name.empty()) throw TerminalUnavailable("TERM is not set; it names the terminal type");
  const auto refuse = [&](std::string_view cannot) {
    return TerminalUnavailable("the terminal (TERM=" + name + ") cannot " + std::string(cannot));
  };
  if (name == "dumb") throw refuse("place the cursor");
  const TinfoLibrary* tinfo = Tinfo();
  if (tinfo == nullptr) {
    throw TerminalUnavailable("the terminfo library " CODAVERT_TINFO_SONAME " cannot be loaded");
  }
  TermInfo info(*tinfo, name);
  if (!info.ok()) throw TerminalUnavailable("unknown terminal type TERM=" + name);
  if (!info.Has("cup") || info.Flag("hc")) throw refuse("place the cursor");
  // The renderer writes ANSI sequences itself; a terminal whose entry has
  // other strings for what it writes (a VT52, say) would show garbage.
  if (info.Expand("cup", 4, 9) != kAnsiCup ||
      (info.Has("cuf") && info.Expand("cuf", 3) != kAnsiCuf)) {
    throw refuse("place the cursor with ANSI sequences");
  }
  if ((info.Has("el") && info.Text("el") != kAnsiEl) ||
      (info.Has("ed") && info.Text("ed") != kAnsiEd)) {
    throw refuse("erase with ANSI sequences");
  }
  TerminalEntry entry;
  RenderCaps& caps = entry.caps;
  caps.color = ChooseColorMode(info.Number("colors"), info.Direct(name), settings);
  if (caps.color != ColorMode::kNone &&
      (info.Expand("setaf", 1) != kAnsiRed || info.Expand("setab", 4) != kAnsiBlueBackground)) {
    throw refuse("set colours with ANSI sequences");
  }
  // Sixteen foregrounds only where the bright ones are the aixterm codes
  // the renderer writes.
  if (caps.color == ColorMode::kAnsi16 && info.Expand("setaf", 9) != kAnsiBrightRed) {
    caps.color = ColorMode::kAnsi8;
  }
  caps.scroll_region = info.Expand("csr", 0, 23) == kAnsiCsr;
  caps.absolute_column = info.Expand("hpa", 9) == kAnsiHpa;
  caps.erase_blanks = info.Flag("bce") && info.Expand("ech", 5) == kAnsiEch && info.Has("el") &&
                      caps.color != ColorMode::kNone;
  caps.acsc = info.Text("acsc");
  caps.smacs = info.Text("smacs");
  caps.rmacs = info.Text("rmacs");
  caps.enacs = info.Text("enacs");
  for (const ModeReset& reset : kModeResets) {
    const std::string cap(reset.capability);
    if (!cap.empty() && info.Has(cap.c_str())) caps.mode_resets[cap] = info.Text(cap.c_str());
  }
  entry.keys = info.Keys();
  return entry;
}

}  // namespace codavert
