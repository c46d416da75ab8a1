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
#include "tests/support/program_harness.h"

namespace codavert::testing {

// Python's codec name of each page; "none" makes the script ask the iconv
// program.
inline const std::map<std::string_view, std::string_view> kPythonCodecs = {
    {"437", "cp437"}, {"850", "cp850"},   {"852", "cp852"},      {"855", "cp855"},
    {"857", "cp857"}, {"858", "cp858"},   {"860", "cp860"},      {"861", "cp861"},
    {"862", "cp862"}, {"863", "cp863"},   {"865", "cp865"},      {"866", "cp866"},
    {"869", "cp869"}, {"1252", "cp1252"}, {"8859-1", "latin_1"}, {"8859-15", "iso8859_15"},
    {"037", "cp037"}, {"273", "cp273"},   {"500", "cp500"},      {"1140", "cp1140"},
};

// The IBM PC's glyphs of the control codes 0..31 and of 127, as IBM's
// character chart draws them (0 is blank).
constexpr std::u32string_view kPcControlGlyphs = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char32_t kPcDelGlyph = U'⌂';

using Characters = std::array<std::optional<char32_t>, 256>;

// Each page's characters by iconv name, from tests/tools/code_page_tables.py.
inline std::map<std::string, Characters> SourceCharacters() {
  std::string command = std::string("'") + PYTHON3 + "' '" + CODAVERT_SOURCE_DIR +
                        "/tests/tools/code_page_tables.py'";
  for (const std::span<const PageName> pages :
       {std::span<const PageName>(kPcPages), std::span<const PageName>(kEbcdicPages)}) {
    for (const PageName& p : pages) {
      const auto codec = kPythonCodecs.find(p.number);
      command += " " + std::string(codec != kPythonCodecs.end() ? codec->second : "none") + "=" +
                 std::string(p.iconv);
    }
  }
  std::map<std::string, Characters> tables;
  std::istringstream lines(CommandOutput(command));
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
