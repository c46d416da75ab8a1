// Names looked up in the system's Unicode Character Database.
#include "query/unicode_database.h"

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
  return found;
}

}  // namespace codavert
