// The seven views of a code and the fixed form each stands in: the value
// file is written in these forms, the loader builds the character view and
// another page's EBCDIC column in them, the entry fields and the query build
// their search texts in them, and the records take the value back out.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace codavert {

// The seven views of a code, numbered as the value file's fields.
enum class View : int { kDecimal = 1, kHex, kBinary, kEbcdic, kCharacter, kMnemonic, kControl };
inline constexpr int kViewCount = 7;

// How a value stands in its view's text: zeros put in front up to zero_fill
// characters (when there is a value), spaces in front up to right_align
// characters, lead spaces before that, and spaces after it up to width.
struct ViewFormat {
  View view;
  int width;
  int zero_fill;
  int right_align;
  int lead;
};

// clang-format off
inline constexpr std::array<ViewFormat, kViewCount> kViewFormats = {{
    //                 width  zero fill  right align  lead
    {View::kDecimal,   7,     0,         5,           0},  // "   65  "
    {View::kHex,       7,     2,         5,           0},  // "   41  "
    {View::kBinary,    10,    8,         9,           0},  // " 01000001 "
    {View::kEbcdic,    8,     2,         5,           0},  // "   C1   "
    {View::kCharacter, 5,     0,         0,           2},  // "  A  "
    {View::kMnemonic,  6,     0,         0,           2},  // "  NUL "
    // A key of one or two characters ("  ^A  "); the longer names of keys
    // stand at the start instead ("Space ", "Alt128").
    {View::kControl,   6,     0,         0,           2},
}};
// clang-format on

constexpr const ViewFormat& FormatOf(View v) {
  return kViewFormats[static_cast<std::size_t>(v) - 1];
}
constexpr bool FormatsFollowTheViews() {
  for (int i = 0; i < kViewCount; ++i) {
    if (kViewFormats[static_cast<std::size_t>(i)].view != static_cast<View>(i + 1)) return false;
  }
  return true;
}
static_assert(FormatsFollowTheViews());

// How a view's text holding a value of size characters is laid out: spaces
// in front, zeros, the value, then spaces up to the form's width. A value
// longer than the form has room for is kept whole.
struct ViewLayout {
  int spaces = 0;
  int zeros = 0;
  int trailing = 0;
};
constexpr ViewLayout LayoutOf(View v, std::size_t size) {
  const ViewFormat& f = FormatOf(v);
  const auto n = static_cast<int>(size);
  ViewLayout l;
  l.zeros = n > 0 && n < f.zero_fill ? f.zero_fill - n : 0;
  l.spaces = f.lead + std::max(f.right_align - l.zeros - n, 0);
  l.trailing = std::max(f.width - l.spaces - l.zeros - n, 0);
  return l;
}

// The text of a view holding value, in the view's form.
inline std::string FormatView(View v, std::string_view value) {
  const ViewLayout l = LayoutOf(v, value.size());
  std::string text(static_cast<std::size_t>(l.spaces), ' ');
  text.append(static_cast<std::size_t>(l.zeros), '0');
  text += value;
  text.append(static_cast<std::size_t>(l.trailing), ' ');
  return text;
}

// The value a view's text holds: the text without the spaces its form puts
// around the value.
constexpr std::string_view ViewValue(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The name of a mnemonic: the three characters after the lead of the
// mnemonic view (the definitions file's names are three characters); "" for
// a shorter text.
constexpr std::string_view MnemonicName(std::string_view mnemonic_view) {
  const auto lead = static_cast<std::size_t>(FormatOf(View::kMnemonic).lead);
  return mnemonic_view.size() > lead ? mnemonic_view.substr(lead, 3) : std::string_view();
}

}  // namespace codavert
