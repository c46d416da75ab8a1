// Digits of the number bases a code is written in, and bytes written as
// pairs of hex digits: the one reader of them for the queries and the
// screens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace codavert {

// The value of a digit of any base up to 16, in either case; -1 for none.
constexpr int DigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The bytes that pairs of hex digits write, with any number of the
// separators between the pairs (never inside one); none when the text is
// not such pairs or holds none.
std::optional<std::string> HexPairs(std::string_view text, std::string_view separators);

}  // namespace codavert
