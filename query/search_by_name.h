// The names a code goes by: its glyph's Unicode name, its control
// character's name, the aliases of both, and its mnemonic; found by a name
// given whole, or by a pattern (-n).
#pragma once

#include <regex.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/code_table.h"

namespace codavert {

// Every name of a code, its glyph's name first; the mnemonic last when
// with_mnemonic is set (a value reads mnemonics in a form of their own).
std::vector<std::string> NamesOf(const CodeTable& table, int code, bool with_mnemonic);

// Whether two names are the same in any case (names are ASCII).
bool SameNameNoCase(std::string_view a, std::string_view b);

// The code a Unicode name or alias names on the table's PC page, in any
// case; the lowest when several do.
std::optional<int> CodeNamed(const CodeTable& table, std::string_view name);

// A -n pattern: plain words (letters, digits, spaces and hyphens) match a
// name holding the same words one after another, in any case ("box drawings
// double"); anything else is an extended regular expression matched anywhere
// in a name, in any case.
class NamePattern {
 public:
  // Throws std::invalid_argument with regcomp's message for a bad
  // expression, and for one whose match could take unbounded time or
  // memory: a back-reference, a counted repetition of more than 255, or
  // repetitions that expand it past 1024 atoms.
  explicit NamePattern(std::string_view pattern);
  NamePattern(const NamePattern&) = delete;
  NamePattern& operator=(const NamePattern&) = delete;
  ~NamePattern();
  bool Matches(std::string_view name) const;

 private:
  std::vector<std::string> words_;  // the plain words, upper case; empty: a regex
  std::unique_ptr<regex_t> regex_;
};

// The codes, in order, of which one name matches the pattern.
std::vector<int> CodesMatching(const CodeTable& table, const NamePattern& pattern);

}  // namespace codavert
