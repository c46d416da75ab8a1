/*
 * Turns hex text into bytes in one pass, with high holding a pair's first digit, or -1 between
 * pairs.
 */
#include "codes/hex_digits.h"

namespace codavert {

std::optional<std::string> HexPairs(std::string_view text, std::string_view separators) {
  std::string bytes;
  int high = -1;
  for (char ch : text) {
    const int d = DigitValue(ch);
    if (d < 0) {
      if (high >= 0 || separators.find(ch) == std::string_view::npos) return std::nullopt;
      continue;
    }
    if (high < 0) {
      high = d;
    } else {
      // "4A" gives 4 * 16 + 10 = 74.
      bytes += static_cast<char>(high * 16 + d);
      high = -1;
    }
  }
  if (high >= 0 || bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace codavert
