// How a typed value finds its code: for each searchable view, the keys its
// field takes and how wide the field is; the typed text is searched in the
// view's own form (FormatView). The entry
// fields of the main screen and the command-line query both search through
// these tables, so the two always find the same code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "codes/code_table.h"

namespace codavert {

// One searchable view.
struct ViewSearch {
  View column;
  // The most characters the field holds.
  int width;
  // The characters the field takes; lower-case letters are taken as upper
  // case first when upper_case is set.
  std::string_view accepted;
  bool upper_case;
  // An empty text is still searched (and then finds nothing).
  bool search_when_empty;
  // The last code-table row searched.
  int last_row;
};

inline constexpr std::string_view kDigits = "0123456789";
inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";
inline constexpr std::string_view kBits = "01";
inline constexpr std::string_view kLettersAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr std::string_view kControlKeys = "^@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_?";

// clang-format off
//                                           column            width  accepted            upper  empty  last row
inline constexpr ViewSearch kDecimalSearch  {View::kDecimal,   3,     kDigits,            false, true,  kLastCodeRow};
inline constexpr ViewSearch kHexSearch      {View::kHex,       2,     kHexDigits,         true,  true,  kLastCodeRow};
inline constexpr ViewSearch kBinarySearch   {View::kBinary,    8,     kBits,              false, false, kLastCodeRow};
inline constexpr ViewSearch kEbcdicSearch   {View::kEbcdic,    2,     kHexDigits,         true,  false, kLastCodeRow};
// Mnemonics are searched among codes 0..128 only.
inline constexpr ViewSearch kMnemonicSearch {View::kMnemonic,  3,     kLettersAndDigits,  true,  false, 129};
// The control key (^ and a key) has no entry field; the command-line query
// searches it.
inline constexpr ViewSearch kControlKeySearch {View::kControl, 2,     kControlKeys,       true,  false, kLastCodeRow};
// clang-format on

// The row that a text typed into the view's field finds: the last row whose
// view equals the search text; none when no row does, or when the field is
// empty and such a field is not searched.
std::optional<int> FindTyped(const CodeTable& table, const ViewSearch& search,
                             std::string_view typed);

// The field's text after the keys of text were typed into an empty field,
// when every key is one the field takes and the field holds them all
// (lower-case letters upper-cased where the view does); none otherwise.
std::optional<std::string> AsTyped(const ViewSearch& search, std::string_view text);

}  // namespace codavert
