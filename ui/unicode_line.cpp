// The Unicode line.
#include "ui/unicode_line.h"

#include <string>

#include "codes/unicode.h"

namespace codavert {

namespace {
constexpr std::string_view kGap = "  ";
constexpr std::string_view kCut = "...";
// Where the glyph stands: after "U+XXXX ".
constexpr std::size_t kGlyphAt = 7;

// A line of the program's text, its glyph cell shown in the chosen page.
std::vector<Cell> Cells(std::string_view cp437, bool with_glyph) {
  std::vector<Cell> cells = ProgramCells(cp437);
  if (with_glyph) cells[kGlyphAt].glyphs = Glyphs::kChosenPage;
  return cells;
}
}  // namespace

std::vector<Cell> UnicodeLine(const PcPage& page, std::uint8_t code) {
  const std::string octal = std::string(kGap) + "octal " + OctalText(code);
  // A C1 control has a code point and no glyph; an undefined code neither.
  std::optional<char32_t> cp = page.Glyph(code);
  if (!cp) cp = page.Character(code);
  if (!cp) {
    return Cells("no character in code page " + std::string(page.name().number) + octal, false);
  }
  const std::string head = CodePointText(*cp) + " " + static_cast<char>(code) + " ";
  std::string tail = std::string(kGap) + "UTF-8 " + Utf8Bytes(*cp) + octal;
  if (const std::string html = HtmlReferenceOf(*cp); !html.empty()) {
    tail += std::string(kGap) + html;
  }
  std::string name(CharacterName(*cp));
  const std::size_t room = kCols - head.size() - tail.size();
  if (name.size() > room) name = name.substr(0, room - kCut.size()) + std::string(kCut);
  return Cells(head + name + tail, true);
}

}  // namespace codavert
