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
bool Accepts(const KeyRule& rule, const FieldKey& key) {
  if (rule.any_key) return key.glyph || (key.text != key::kEnter && key.text != key::kBackspace);
  return !key.glyph && key.text.size() == 1 &&
         rule.accepted.find(key.text[0]) != std::string_view::npos;
}

// Whether the key is the given editing key (never a character typed as
// itself).
bool Is(const FieldKey& key, std::string_view editing) {
  return !key.glyph && key.text == editing;
}

// The typed keys as one text.
std::string Joined(const std::vector<FieldKey>& keys) {
  std::string out;
  for (const auto& k : keys) out += k.text;
  return out;
}

// Writes the typed keys at the cursor: a glyph as its glyph, the other keys
// as codes (a control key acts on the screen as it is echoed).
void PutKeys(Console& con, const std::vector<FieldKey>& keys) {
  for (const auto& k : keys) {
    if (k.glyph) {
      con.PutGlyphs(k.text);
    } else {
      con.PutCodes(k.text);
    }
  }
}

}  // namespace

std::optional<std::vector<FieldKey>> EditFieldKeys(Console& con, Session& s, int row, int col,
                                                   int width, const KeyRule& rule) {
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  std::vector<FieldKey> typed;
  for (;;) {
    Input in = WaitForTypedKey(con, s);
    FieldKey k{std::move(in.key), in.glyph};
    if (rule.upper_case && !k.glyph && k.text.size() == 1 && k.text[0] >= 'a' && k.text[0] <= 'z') {
      k.text[0] = static_cast<char>(k.text[0] - ('a' - 'A'));
    }
    if (Accepts(rule, k)) {
      // A key typed into a full field replaces the last one.
      if (typed.size() == w) typed.pop_back();
      typed.push_back(std::move(k));
      con.Locate(row, col);
      UseColors(con, rule.colors);
      PutKeys(con, typed);
    } else if (!rule.cancel.empty() && Is(k, rule.cancel)) {
      return std::nullopt;
    } else if (Is(k, key::kEnter)) {
      return typed;
    } else if (Is(k, key::kBackspace)) {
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
      PutKeys(con, typed);
    }
  }
}

std::optional<std::string> EditField(Console& con, Session& s, int row, int col, int width,
                                     const KeyRule& rule) {
  const auto keys = EditFieldKeys(con, s, row, col, width, rule);
  if (!keys) return std::nullopt;
  return Joined(*keys);
}

}  // namespace codavert
