// The request and the readings of the option values.
#include "app/dump/dump_request.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "codes/hex_digits.h"

namespace codavert {

namespace {

// "a, b or c": the words of a table, for a usage error.
template <typename Names>
std::string WordsOf(const Names& names) {
  std::string text;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    if (i > 0) text += i + 1 == std::size(names) ? " or " : ", ";
    text += names[i].name;
  }
  return text;
}

std::string BadValue(std::string_view option, const std::string& value, std::string_view why) {
  return "invalid --" + std::string(option) + " '" + value + "' (" + std::string(why) + ")";
}

constexpr std::string_view kCountForms = "a count of bytes: 100, 0x64, 4k, 1M, 2G";

}  // namespace

std::string_view PaneKey(PaneKind kind) {
  return kind == PaneKind::kPc ? "pc" : "ebcdic";
}

std::optional<std::uint64_t> ParseByteCount(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  unsigned shift = 0;
  if (!text.empty()) {
    switch (text.back()) {
      case 'k':
      case 'K':
        shift = 10;
        break;
      case 'm':
      case 'M':
        shift = 20;
        break;
      case 'g':
      case 'G':
        shift = 30;
        break;
    }
    // No suffix is a hex digit, so it reads the same after 0x.
    if (shift != 0) text.remove_suffix(1);
  }
  if (text.empty()) return std::nullopt;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (const char ch : text) {
    const int digit = DigitValue(ch);
    if (digit < 0 || digit >= base) return std::nullopt;
    if (value > (kMax - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base)) {
      return std::nullopt;
    }
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  if (value > (kMax >> shift)) return std::nullopt;
  return value << shift;
}

std::string ReadDumpValues(const DumpValues& given, DumpRequest& r) {
  if (given.panes) {
    const auto it = std::find_if(std::begin(kPanesNames), std::end(kPanesNames),
                                 [&](const PanesName& p) { return p.name == *given.panes; });
    if (it == std::end(kPanesNames)) return BadValue("panes", *given.panes, WordsOf(kPanesNames));
    r.panes = it->panes();
  }
  if (given.color) {
    const auto it = std::find_if(std::begin(kColorWhenNames), std::end(kColorWhenNames),
                                 [&](const ColorWhenName& c) { return c.name == *given.color; });
    if (it == std::end(kColorWhenNames)) {
      return BadValue("color", *given.color, WordsOf(kColorWhenNames));
    }
    r.color = it->when;
  }
  if (given.skip) {
    const std::optional<std::uint64_t> n = ParseByteCount(*given.skip);
    if (!n) return BadValue("skip", *given.skip, kCountForms);
    r.skip = *n;
  }
  if (given.length) {
    r.length = ParseByteCount(*given.length);
    if (!r.length) return BadValue("length", *given.length, kCountForms);
  }
  if (given.width) {
    const std::optional<std::uint64_t> n = ParseByteCount(*given.width);
    if (!n || *n < 1 || *n > kMaxRowWidth) {
      return BadValue("width", *given.width, "bytes a line, 1 to " + std::to_string(kMaxRowWidth));
    }
    r.width = static_cast<int>(*n);
  }
  return "";
}

}  // namespace codavert
