// The field editor.
#include "ui/field_editor.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/draw.h"
#include "ui/key_wait.h"

namespace codavert {

namespace {

// Whether the rule takes the key into the field.
bool Accepts(const KeyRule& rule, std::string_view key) {
  if (rule.any_key) return key != key::kEnter && key != key::kBackspace;
  return key.size() == 1 && rule.accepted.find(key[0]) != std::string_view::npos;
}

// The typed keys as one text.
std::string Joined(const std::vector<std::string>& keys) {
  std::string out;
  for (const auto& k : keys) out += k;
  return out;
}

}  // namespace

std::optional<std::string> EditField(Console& con, Session& s, int row, int col, int width,
                                     const KeyRule& rule) {
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::string> typed;
  for (;;) {
    std::string k = WaitForKey(con, s);
    if (rule.upper_case && k.size() == 1 && k[0] >= 'a' && k[0] <= 'z') {
      k[0] = static_cast<char>(k[0] - ('a' - 'A'));
    }
    if (Accepts(rule, k)) {
      // A key typed into a full field replaces the last one.
      if (typed.size() == w) typed.pop_back();
      typed.push_back(std::move(k));
      con.Locate(row, col);
      UseColors(con, rule.colors);
      con.PutCodes(Joined(typed));
    } else if (!rule.cancel.empty() && k == rule.cancel) {
      return std::nullopt;
    } else if (k == key::kEnter) {
      return Joined(typed);
    } else if (k == key::kBackspace) {
      if (!typed.empty()) typed.pop_back();
      con.Locate(row, col);
      UseColors(con, rule.colors);
      const std::string blank = Rep(static_cast<int>(w), " ");
      if (rule.blank_line_end) {
        con.PutLine(blank);
      } else {
        con.PutText(blank);
      }
      con.Locate(row, col);
      con.PutCodes(Joined(typed));
    }
  }
}

}  // namespace codavert
