// Search texts and the search of a typed value.
#include "codes/search.h"

#include "codes/code_table.h"

namespace codavert {

namespace {

std::string Repeat(int n, char ch) {
  return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ch);
}

}  // namespace

std::string SearchText(const SearchForm& f, std::string_view typed) {
  std::string t(typed);
  const auto size = [&] { return static_cast<int>(t.size()); };
  if (!t.empty() && size() < f.zero_fill) t.insert(0, Repeat(f.zero_fill - size(), '0'));
  if (size() < f.right_align) t.insert(0, Repeat(f.right_align - size(), ' '));
  t.insert(0, Repeat(f.lead, ' '));
  if (size() < f.width) t += Repeat(f.width - size(), ' ');
  return t;
}

std::optional<int> FindTyped(const CodeTable& table, const ViewSearch& s, std::string_view typed) {
  if (typed.empty() && !s.search_when_empty) return std::nullopt;
  return FindRow(table, s.column, SearchText(s.form, typed), s.last_row);
}

std::optional<std::string> AsTyped(const ViewSearch& s, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(s.width)) return std::nullopt;
  std::string out;
  for (char ch : text) {
    if (s.upper_case && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (s.accepted.find(ch) == std::string_view::npos) return std::nullopt;
    out += ch;
  }
  return out;
}

}  // namespace codavert
