// Command-line values: the prefixed forms, then a mnemonic, then a character.
#include "query/query_value.h"

#include <cstdint>

#include "codes/search.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

// A prefix and the rest of the value after it; the prefix in any case.
bool TakePrefix(std::string_view& value, std::string_view prefix) {
  if (value.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char ch = value[i];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch != prefix[i]) return false;
  }
  value.remove_prefix(prefix.size());
  return true;
}

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

int HexValue(char ch) {
  if (IsDigit(ch)) return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

bool AllHex(std::string_view s) {
  for (char ch : s) {
    if (HexValue(ch) < 0) return false;
  }
  return true;
}

// The row a text typed into a view's field finds, as a code.
std::optional<int> Search(const State& st, const ViewSearch& search, std::string_view text) {
  const std::optional<std::string> typed = AsTyped(search, text);
  if (!typed) return std::nullopt;
  const std::optional<int> row = FindTyped(st, search, *typed);
  if (!row) return std::nullopt;
  return *row - 1;
}

// The length of the well-formed UTF-8 character at the start of text, and
// its code point; length 0 when there is none.
std::pair<std::size_t, char32_t> Character(std::string_view text) {
  if (text.empty()) return {0, 0};
  const Utf8Char ch = DecodeUtf8(text);
  if (ch.kind != Utf8Char::Kind::kCharacter) return {0, 0};
  return {ch.length, ch.cp};
}

std::optional<int> CodeOfCodePoint(char32_t cp, const PcPage& page) {
  const std::optional<std::uint8_t> code = page.CodeOf(cp);
  if (!code) return std::nullopt;
  return *code;
}

// U+ and one to six hex digits.
std::optional<int> UnicodeCode(std::string_view digits, const PcPage& page) {
  if (digits.empty() || digits.size() > 6 || !AllHex(digits)) return std::nullopt;
  char32_t cp = 0;
  for (char ch : digits) cp = cp * 16 + static_cast<char32_t>(HexValue(ch));
  if (cp > 0x10ffff) return std::nullopt;
  return CodeOfCodePoint(cp, page);
}

// Octal digits, as the decimal field would take the same code.
std::optional<int> OctalCode(const State& st, std::string_view digits) {
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  int v = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '7') return std::nullopt;
    v = v * 8 + (ch - '0');
  }
  return Search(st, kDecimalSearch, std::to_string(v));
}

}  // namespace

std::optional<int> CharacterCode(std::string_view character, const PcPage& page) {
  const auto [length, cp] = Character(character);
  if (length == 0 || length != character.size()) return std::nullopt;
  return CodeOfCodePoint(cp, page);
}

std::vector<std::string> SplitCharacters(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    const std::size_t length = std::max<std::size_t>(Character(text).first, 1);
    out.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return out;
}

std::optional<int> FindQueryCode(const State& st, std::string_view value) {
  std::string_view rest = value;
  const PcPage& page = *st.pages.pc;
  if (TakePrefix(rest, "u+")) return UnicodeCode(rest, page);
  if (TakePrefix(rest, "0x")) return Search(st, kHexSearch, rest);
  if (TakePrefix(rest, "0b")) return Search(st, kBinarySearch, rest);
  if (TakePrefix(rest, "0o")) return OctalCode(st, rest);
  if (TakePrefix(rest, "e:")) return Search(st, kEbcdicSearch, rest);
  if (TakePrefix(rest, "m:")) return Search(st, kMnemonicSearch, rest);
  if (TakePrefix(rest, "c:")) return CharacterCode(rest, page);
  if (value.size() >= 2 && value[0] == '^') return Search(st, kControlKeySearch, value);
  // Hex with the assembler's suffix: a digit first, so that a word is not
  // taken for a number.
  if (value.size() >= 2 && (value.back() == 'h' || value.back() == 'H') && IsDigit(value[0])) {
    std::string_view digits = value.substr(0, value.size() - 1);
    if (AllHex(digits)) {
      if (digits.size() == 3 && digits[0] == '0') digits.remove_prefix(1);
      return Search(st, kHexSearch, digits);
    }
  }
  bool digits_only = !value.empty();
  for (char ch : value) digits_only = digits_only && IsDigit(ch);
  if (digits_only) return Search(st, kDecimalSearch, value);
  if (const std::optional<int> code = Search(st, kMnemonicSearch, value)) return code;
  return CharacterCode(value, page);
}

}  // namespace codavert
