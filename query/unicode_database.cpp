// Names looked up in the system's Unicode Character Database.
#include "query/unicode_database.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

#include "codes/name_aliases.h"
#include "codes/unicode.h"
#include "codes/unicode_names.h"
#include "console/base/file_streams.h"
#include "query/search_by_name.h"

namespace codavert {

namespace {

// Whether the text could be a Unicode name: the longest is 88 characters.
bool NameShaped(std::string_view text) {
  if (text.empty() || text.size() > 100) return false;
  for (char ch : text) {
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                    (ch >= '0' && ch <= '9') || ch == ' ' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

// Calls take on each line of a file, read in pieces, until it returns
// true; false when the file cannot be read.
bool EachLine(const std::string& path, const std::function<bool(std::string_view)>& take) {
  try {
    const std::unique_ptr<ByteInput> in = OpenByteInput(path);
    std::string pending;
    std::string piece(65536, '\0');
    for (;;) {
      const std::size_t n = in->ReadWaiting(piece.data(), piece.size());
      pending.append(piece.data(), n);
      std::size_t start = 0;
      for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
           start = end + 1) {
        if (take(std::string_view(pending).substr(start, end - start))) return true;
      }
      pending.erase(0, start);
      if (n == 0) {
        if (!pending.empty()) take(pending);
        return true;
      }
    }
  } catch (const std::runtime_error&) {
    return false;
  }
}

// Field n (from 0) of a semicolon-separated line.
std::string_view Field(std::string_view line, int n) {
  for (int i = 0; i < n; ++i) {
    const std::size_t at = line.find(';');
    if (at == std::string_view::npos) return {};
    line.remove_prefix(at + 1);
  }
  return line.substr(0, line.find(';'));
}

std::optional<char32_t> HexCodePoint(std::string_view hex) {
  if (hex.empty() || hex.size() > 6) return std::nullopt;
  char32_t cp = 0;
  for (char ch : hex) {
    int d = -1;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    if (d < 0) return std::nullopt;
    cp = cp * 16 + static_cast<char32_t>(d);
  }
  return cp;
}

// The ranges of UnicodeData.txt whose characters are named by their code
// point ("<CJK Ideograph, First>" .. "<CJK Ideograph, Last>": CJK UNIFIED
// IDEOGRAPH-4E00); the Hangul syllables, named by their parts, and the
// other ideographs, which Python's unicodedata does not name either, are
// not.
struct NamedRange {
  std::string_view label;  // the start of the range's label
  std::string_view name;   // the names' start, the code point in hex after it
};
constexpr NamedRange kNamedRanges[] = {
    {"<CJK Ideograph", "CJK UNIFIED IDEOGRAPH-"},
};

// Calls take on each range of UnicodeData.txt whose characters are named by
// their code point: its first and last code point and its names' start.
bool EachNamedRange(const std::string& path,
                    const std::function<bool(char32_t, char32_t, std::string_view)>& take) {
  std::optional<char32_t> first;
  return EachLine(path, [&](std::string_view line) {
    const std::string_view label = Field(line, 1);
    for (const NamedRange& r : kNamedRanges) {
      if (label.rfind(r.label, 0) != 0) continue;
      const std::optional<char32_t> cp = HexCodePoint(Field(line, 0));
      if (label.find(", First>") != std::string_view::npos) first = cp;
      if (label.find(", Last>") != std::string_view::npos && first && cp) {
        return take(*first, *cp, r.name);
      }
    }
    return false;
  });
}

}  // namespace

UnicodeDatabase UnicodeDatabase::Installed() {
  return {CODAVERT_UNICODE_DATA, CODAVERT_NAME_ALIASES};
}

std::optional<char32_t> CodePointNamed(std::string_view name, const UnicodeDatabase& db) {
  if (!NameShaped(name)) return std::nullopt;
  for (const CharacterNames& n : kCharacterNames) {
    if (SameNameNoCase(n.name(), name)) return n.code_point;
  }
  for (const NameAlias& a : kNameAliases) {
    if (SameNameNoCase(a.alias(), name)) return a.code_point;
  }
  // UnicodeData.txt: "1F600;GRINNING FACE;So;...", its ranges and controls
  // named in angle brackets; NameAliases.txt: "FEFF;BOM;abbreviation".
  std::optional<char32_t> found;
  const auto in_field = [&](int field) {
    return [&found, name, field](std::string_view line) {
      if (line.empty() || line[0] == '#' || !SameNameNoCase(Field(line, field), name)) return false;
      found = HexCodePoint(Field(line, 0));
      return found.has_value();
    };
  };
  if (EachLine(db.unicode_data, in_field(1)) && found) return found;
  if (EachLine(db.name_aliases, in_field(1)) && found) return found;
  // CJK UNIFIED IDEOGRAPH-4E00: a name made of the code point, inside a
  // range of such names.
  for (const NamedRange& r : kNamedRanges) {
    if (name.size() <= r.name.size() || !SameNameNoCase(name.substr(0, r.name.size()), r.name)) {
      continue;
    }
    std::string hex(name.substr(r.name.size()));
    for (char& ch : hex) ch = ch >= 'a' && ch <= 'f' ? static_cast<char>(ch - 'a' + 'A') : ch;
    const std::optional<char32_t> cp = hex.size() >= 4 ? HexCodePoint(hex) : std::nullopt;
    if (!cp) return std::nullopt;
    EachNamedRange(db.unicode_data, [&](char32_t first, char32_t last, std::string_view start) {
      if (start == r.name && *cp >= first && *cp <= last) found = cp;
      return found.has_value();
    });
    return found;
  }
  return std::nullopt;
}

std::string NameOfCodePoint(char32_t cp, const UnicodeDatabase& db) {
  // A control by its name in NameAliases.txt, as the records name it.
  if (const std::string_view name = ControlCharacterName(cp); !name.empty()) {
    return std::string(name);
  }
  if (const std::string_view name = CharacterName(cp); !name.empty()) return std::string(name);
  std::string found;
  EachLine(db.unicode_data, [&found, cp](std::string_view line) {
    if (HexCodePoint(Field(line, 0)) != cp) return false;
    const std::string_view name = Field(line, 1);
    if (!name.empty() && name[0] != '<') found = name;
    return true;
  });
  if (found.empty()) {
    EachNamedRange(db.unicode_data,
                   [&found, cp](char32_t first, char32_t last, std::string_view start) {
                     if (cp < first || cp > last) return false;
                     char hex[16];
                     std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(cp));
                     found = std::string(start) + hex;
                     return true;
                   });
  }
  return found;
}

}  // namespace codavert
