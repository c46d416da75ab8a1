// The names of the characters no page on offer has ("GRINNING FACE",
// "BOM"), for telling a value that names one which code point the page
// lacks. The program's own name tables cover the pages' characters; the
// others come from the system's Unicode Character Database (Debian's
// unicode-data), read only when a value names no code, in pieces, and
// never needed: without it such a value gets the list of forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace codavert {

// Where the database's two files are (the build's paths of UnicodeData.txt
// and NameAliases.txt).
struct UnicodeDatabase {
  std::string unicode_data;
  std::string name_aliases;
  static UnicodeDatabase Installed();
};

// The code point a Unicode name or alias names, in any case: among the
// pages' characters first, then in the database; none when nothing has the
// name or the database cannot be read. Only a text of the letters, digits,
// spaces and hyphens names are made of is looked up.
std::optional<char32_t> CodePointNamed(std::string_view name,
                                       const UnicodeDatabase& db = UnicodeDatabase::Installed());

// The Unicode name of a code point, the pages' characters' from the
// program's tables, any other's from the database; "" when it has none
// there or the database cannot be read.
std::string NameOfCodePoint(char32_t cp, const UnicodeDatabase& db = UnicodeDatabase::Installed());

}  // namespace codavert
