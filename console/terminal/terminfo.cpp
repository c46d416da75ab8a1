// Terminal capabilities from terminfo (ncurses' tinfo library), and the
// locale's codeset.
#include "console/terminal/terminfo.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

// term.h defines many short macros; it stays in this file.
#include <curses.h>
#include <term.h>

namespace codavert {

ColorMode ChooseColorMode(int colors, std::string_view colorterm) {
  if (colors < 8) return ColorMode::kNone;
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
              ? strnames[i]
              : entry->ext_Names[entry->ext_Booleans + entry->ext_Numbers + (i - standard)];
      if (name != nullptr && name[0] == 'k') keys.emplace(name, value);
    }
    return keys;
  }
  // A string capability without its padding ("$<5>"); "" when absent.
  std::string Text(const char* name) const {
    if (!Has(name)) return {};
    std::string out;
    for (const char* s = tigetstr(name); *s != '\0'; ++s) {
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

 private:
  TERMINAL* previous_;
  TERMINAL* mine_ = nullptr;
};

}  // namespace

TerminalEntry LoadTerminalEntry(std::string_view term, std::string_view colorterm) {
  const std::string name(term);
  if (name.empty()) throw TerminalUnavailable("TERM is not set; it names the terminal type");
  if (name == "dumb") throw TerminalUnavailable("the terminal (TERM=dumb) cannot place the cursor");
  TermInfo info(name);
  if (!info.ok()) throw TerminalUnavailable("unknown terminal type TERM=" + name);
  if (!info.Has("cup") || info.Flag("hc")) {
    throw TerminalUnavailable("the terminal (TERM=" + name + ") cannot place the cursor");
  }
  TerminalEntry entry;
  RenderCaps& caps = entry.caps;
  caps.color = ChooseColorMode(info.Number("colors"), colorterm);
  caps.scroll_region = info.Has("csr");
  caps.absolute_column = info.Has("hpa");
  caps.erase_blanks =
      info.Flag("bce") && info.Has("ech") && info.Has("el") && caps.color != ColorMode::kNone;
  caps.acsc = info.Text("acsc");
  caps.smacs = info.Text("smacs");
  caps.rmacs = info.Text("rmacs");
  caps.enacs = info.Text("enacs");
  entry.keys = info.Keys();
  return entry;
}

RenderCaps LoadTermCaps(std::string_view term, std::string_view colorterm) {
  return LoadTerminalEntry(term, colorterm).caps;
}

KeyStrings LoadKeyStrings(std::string_view term) {
  if (term.empty()) return {};
  TermInfo info{std::string(term)};
  return info.ok() ? info.Keys() : KeyStrings{};
}

bool IsUtf8Codeset(std::string_view codeset) {
  std::string plain;
  for (char ch : codeset) {
    if (ch != '-' && ch != '_')
      plain += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return plain == "utf8";
}

std::string LocaleCodeset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    std::string codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return codeset;
  }
  // Not installed: the codeset is the part of the name after the dot.
  std::string_view name;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') {
      name = v;
      break;
    }
  }
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return "ANSI_X3.4-1968";
  std::string_view codeset = name.substr(dot + 1);
  return std::string(codeset.substr(0, codeset.find('@')));
}

bool LocaleIsUtf8() {
  return IsUtf8Codeset(LocaleCodeset());
}

}  // namespace codavert
