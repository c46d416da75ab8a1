// Names of the codes and their search.
#include "query/search_by_name.h"

#include <algorithm>
#include <stdexcept>

#include "codes/name_aliases.h"
#include "codes/unicode.h"
#include "codes/view_format.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

// Gives each of the 256 codes its names on the state's current PC page and searches them. Glyph
// and control names are looked up through the page, so the same code can have other names on
// another page. NamesOf gathers the names, CodeNamed goes from one whole name back to a code, and
// CodesMatching runs a compiled NamePattern over what NamesOf returns. Case is folded for ASCII
// letters only, whatever the locale.
char Upper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

bool IsPlainWordCharacter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
         ch == ' ' || ch == '-';
}

// The words of a name, upper case: split at spaces and hyphens.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : text) {
    if (ch == ' ' || ch == '-') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word grows
      // in it. Runs of separators add no empty words.
      word.clear();
    } else {
      word += Upper(ch);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// The name of a code's glyph on the table's PC page; "" where it has none.
std::string_view GlyphNameOn(const CodeTable& table, std::uint8_t code) {
  const std::optional<char32_t> glyph = table.pages().pc->Glyph(code);
  return glyph ? CharacterName(*glyph) : "";
}

// The control character of a code on the table's PC page: the C0 control or
// DEL of codes 0..31 and 127 on every page, the C1 control a page gives a
// code to; none for any other code.
std::optional<char32_t> ControlOn(const CodeTable& table, std::uint8_t code) {
  if (code < 0x20 || code == 0x7F) return code;
  const std::optional<char32_t> ch = table.pages().pc->Character(code);
  if (ch && *ch >= 0x80 && *ch < 0xA0) return ch;
  return std::nullopt;
}

std::string_view ControlNameOn(const CodeTable& table, std::uint8_t code) {
  const std::optional<char32_t> control = ControlOn(table, code);
  return control ? ControlCharacterName(*control) : "";
}

}  // namespace

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::vector<std::string> NamesOf(const CodeTable& table, int code, bool with_mnemonic) {
  const auto c = static_cast<std::uint8_t>(code);
  std::vector<std::string> names = {std::string(GlyphNameOn(table, c))};
  if (std::string_view control = ControlNameOn(table, c); !control.empty()) {
    names.emplace_back(control);
  }
  const std::optional<char32_t> glyph = table.pages().pc->Glyph(c);
  const std::optional<char32_t> control = ControlOn(table, c);
  for (const NameAlias& a : kNameAliases) {
    if (a.code_point == glyph || a.code_point == control) {
      if (a.alias() != names[0] && (names.size() < 2 || a.alias() != names[1])) {
        names.emplace_back(a.alias());
      }
    }
  }
  if (with_mnemonic) {
    const std::string_view mnemonic = ViewValue(table.ViewText(code + 1, View::kMnemonic));
    if (!mnemonic.empty()) names.emplace_back(mnemonic);
  }
  return names;
}

std::optional<int> CodeNamed(const CodeTable& table, std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    if (SameNameNoCase(GlyphNameOn(table, c), name) ||
        SameNameNoCase(ControlNameOn(table, c), name)) {
      return code;
    }
  }
  // Unicode's names and aliases are one namespace: the first alias of that
  // name is the only one.
  for (const NameAlias& a : kNameAliases) {
    if (!SameNameNoCase(a.alias(), name)) continue;
    for (int code = 0; code < 256; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      if (table.pages().pc->Glyph(c) == a.code_point || ControlOn(table, c) == a.code_point)
        return code;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

namespace {

// The bounds on an expression, which glibc's matcher would otherwise give
// unbounded time (back-references: seconds for five, minutes for six) and
// memory (a counted repetition is compiled as that many copies of what it
// repeats, nested ones as the product: (.{0,1000}){1000} passes 4 GB). A
// name is at most a hundred characters, so neither bound takes away a
// pattern that could match one.
constexpr long kMostRepeats = 255;    // POSIX's least RE_DUP_MAX
constexpr long kMostExpanded = 1024;  // the expression's atoms, repetitions expanded

// Why an extended regular expression is refused ("" when it is not): a
// back-reference, or a counted repetition past the bounds above. Its
// syntax otherwise is regcomp's to judge.
std::string BoundsError(std::string_view p) {
  // The expanded size of each open group so far, and of its last atom.
  struct Group {
    long size = 0;
    long last = 0;
  };
  std::vector<Group> groups(1);
  const auto atom = [&groups](long size) {
    groups.back().size += size;
    groups.back().last = size;
  };
  const auto digits = [p](std::size_t& i) {
    long v = -1;
    while (i < p.size() && p[i] >= '0' && p[i] <= '9') {
      v = std::min(std::max(v, 0L) * 10 + (p[i] - '0'), kMostRepeats + 1);
      ++i;
    }
    return v;
  };
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char ch = p[i];
    if (ch == '\\') {
      if (i + 1 < p.size() && p[i + 1] >= '1' && p[i + 1] <= '9') {
        return std::string("a back-reference (\\") + p[i + 1] +
               ") is not taken: it makes the match take exponential time";
      }
      ++i;
      atom(1);
    } else if (ch == '[') {
      // A bracket expression is one atom: up to its closing ], which may
      // come first ([]a], [^]a]) and is not the end of a [:class:].
      std::size_t j = i + 1;
      if (j < p.size() && p[j] == '^') ++j;
      if (j < p.size() && p[j] == ']') ++j;
      while (j < p.size() && p[j] != ']') {
        if (p[j] == '[' && j + 1 < p.size() &&
            (p[j + 1] == ':' || p[j + 1] == '.' || p[j + 1] == '=')) {
          const std::size_t end = p.find(std::string{p[j + 1], ']'}, j + 2);
          j = end == std::string_view::npos ? p.size() : end + 2;
        } else {
          ++j;
        }
      }
      i = j;
      atom(1);
    } else if (ch == '(') {
      groups.emplace_back();
    } else if (ch == ')' && groups.size() > 1) {
      const long size = std::max(groups.back().size, 1L);
      groups.pop_back();
      atom(size);
    } else if (ch == '{') {
      std::size_t j = i + 1;
      const long low = digits(j);
      long high = low;
      if (j < p.size() && p[j] == ',') {
        ++j;
        high = std::max(low, digits(j));
      }
      if (low < 0 || j >= p.size() || p[j] != '}') {
        atom(1);  // not a repetition: regcomp judges it
        continue;
      }
      if (high > kMostRepeats) {
        return "a repetition of more than " + std::to_string(kMostRepeats) + " is not taken";
      }
      Group& g = groups.back();
      g.size += g.last * (std::max(high, 1L) - 1);
      g.last *= std::max(high, 1L);
      i = j;
    } else if (ch != '*' && ch != '+' && ch != '?' && ch != '|' && ch != '^' && ch != '$') {
      atom(1);
    }
    long total = 0;
    for (const Group& g : groups) total += g.size;
    if (total > kMostExpanded) {
      return "it is too large: more than " + std::to_string(kMostExpanded) +
             " characters and classes once its repetitions are written out";
    }
  }
  return "";
}

}  // namespace

NamePattern::NamePattern(std::string_view pattern) {
  bool plain = !pattern.empty();
  for (char ch : pattern) plain = plain && IsPlainWordCharacter(ch);
  if (plain) words_ = Words(pattern);
  if (!words_.empty()) return;
  if (const std::string error = BoundsError(pattern); !error.empty()) {
    throw std::invalid_argument(error);
  }
  regex_ = std::make_unique<regex_t>();
  const std::string text(pattern);
  if (const int e = regcomp(regex_.get(), text.c_str(), REG_EXTENDED | REG_ICASE | REG_NOSUB);
      e != 0) {
    char message[256];
    regerror(e, regex_.get(), message, sizeof message);
    regex_.reset();
    throw std::invalid_argument(message);
  }
}

NamePattern::~NamePattern() {
  // regfree releases what regcomp allocated inside the regex_t; the unique_ptr frees only the
  // struct itself.
  if (regex_) regfree(regex_.get());
}

bool NamePattern::Matches(std::string_view name) const {
  if (regex_) return regexec(regex_.get(), std::string(name).c_str(), 0, nullptr, 0) == 0;
  const std::vector<std::string> words = Words(name);
  // Adding on the left avoids an unsigned wrap when the name has fewer words than the pattern.
  // Three words against a four-word name are tried at 0 and 1.
  for (std::size_t at = 0; at + words_.size() <= words.size(); ++at) {
    if (std::equal(words_.begin(), words_.end(), words.begin() + static_cast<long>(at))) {
      return true;
    }
  }
  return false;
}

std::vector<int> CodesMatching(const CodeTable& table, const NamePattern& pattern) {
  std::vector<int> codes;
  for (int code = 0; code < 256; ++code) {
    for (const std::string& name : NamesOf(table, code, true)) {
      if (pattern.Matches(name)) {
        codes.push_back(code);
        break;
      }
    }
  }
  return codes;
}

}  // namespace codavert
