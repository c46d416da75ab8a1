// What a dump's text pane shows for every byte of every page, from sources
// independent of the program: each page's characters from Python's codecs
// (the iconv program where Python lacks the page), the PC's glyphs of the
// control codes as IBM's chart draws them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "console/model/code_pages.h"
#include "tests/support/code_page_sources.h"

namespace codavert::testing {

// The IBM PC's glyphs of the control codes 0..31 and of 127, as IBM's
// character chart draws them (0 is blank).
constexpr std::u32string_view kPcControlGlyphs = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char32_t kPcDelGlyph = U'⌂';

using Characters = std::array<std::optional<char32_t>, 256>;

// Each page's characters by iconv name, from tests/tools/code_page_tables.py.
inline std::map<std::string, Characters> SourceCharacters() {
  std::map<std::string, Characters> tables;
  std::istringstream lines(CodePageTablesOutput());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string name, source, field;
    std::getline(in, name, '\t');
    std::getline(in, source, '\t');
    Characters& chars = tables[name];
    for (int b = 0; b < 256 && std::getline(in, field, '\t'); ++b) {
      if (field != "-") chars[b] = static_cast<char32_t>(std::stoul(field, nullptr, 16));
    }
  }
  // Python's cp273 has the overline at 0xBC where glibc (and IBM's
  // published table) has the macron, as 037 does.
  if (tables["IBM273"][0xBC] == U'\u203E') tables["IBM273"][0xBC] = U'\u00AF';
  return tables;
}

inline const std::map<std::string, Characters>& PaneSources() {
  static const auto tables = SourceCharacters();
  return tables;
}

// Whether a character has a glyph: it is no C1 control.
inline bool HasGlyph(std::optional<char32_t> ch) {
  return ch && (*ch < 0x80 || *ch >= 0xA0);
}

// What a pane shows for a character: a control C0 or DEL as the PC's glyph
// of it, a C1 control or none at all as the placeholder, NUL and the
// no-break space blank.
inline char32_t ExpectedGlyph(std::optional<char32_t> ch) {
  if (!HasGlyph(ch)) return U'.';
  if (*ch < 0x20) return kPcControlGlyphs[*ch];
  if (*ch == 0x7F) return kPcDelGlyph;
  if (*ch == 0xA0) return U' ';
  return *ch;
}

}  // namespace codavert::testing
