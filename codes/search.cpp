// Search texts and the search of a typed value.
#include "codes/search.h"

#include "codes/code_table.h"
#include "codes/view_format.h"

namespace codavert {

std::optional<int> FindTyped(const CodeTable& table, const ViewSearch& s, std::string_view typed) {
  if (typed.empty() && !s.search_when_empty) return std::nullopt;
  // FindRow compares texts exactly, so the typed text must first take the form the view's column
  // is stored in.
  return FindRow(table, s.column, FormatView(s.column, typed), s.last_row);
}

std::optional<std::string> AsTyped(const ViewSearch& s, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(s.width)) return std::nullopt;
  std::string out;
  for (char ch : text) {
    // Upper-casing comes before the look-up because accepted then lists capitals only: for
    // kHexSearch "1b" becomes "1B".
    if (s.upper_case && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (s.accepted.find(ch) == std::string_view::npos) return std::nullopt;
    out += ch;
  }
  return out;
}

}  // namespace codavert
