// The row below of page:glyph pairs.
#include "ui/pages_line.h"

#include <string>

namespace codavert {

namespace {

// Whether an EBCDIC page's character is shown: not a control, and (as on
// the screen) the no-break space as a space.
bool Printable(char32_t cp) {
  return cp != kNoCharacter && cp >= 0x20 && (cp < 0x7F || cp > 0xA0);
}

}  // namespace

RowBelowPages ReadRowBelowPages(std::span<const PageName* const> pages) {
  RowBelowPages out;
  auto shown = std::make_shared<std::vector<ShownPage>>();
  for (const PageName* p : pages) {
    ShownPage page{};
    if (IsEbcdicPage(*p)) {
      const PageCharacters chars = CharactersOf(*p);
      for (int c = 0; c < 256; ++c) page[c] = Printable(chars[c]) ? chars[c] : U' ';
    } else {
      const PcPage pc = PcPage::Build(*p);
      for (int c = 0; c < 256; ++c) page[c] = pc.ShownGlyph(static_cast<std::uint8_t>(c));
    }
    out.numbers.push_back(p->number);
    shown->push_back(page);
  }
  out.shown = std::move(shown);
  return out;
}

std::vector<Cell> PagesLine(const RowBelowPages& pages, std::uint8_t code) {
  std::vector<Cell> cells;
  for (std::size_t i = 0; i < pages.numbers.size(); ++i) {
    // Appended in steps: a literal + a temporary string gets GCC 12's
    // false -Wrestrict alarm at -O3.
    std::string label(i == 0 ? "" : " ");
    label += pages.numbers[i];
    label += ':';
    if (cells.size() + label.size() + 1 > static_cast<std::size_t>(kCols)) break;
    for (const Cell& c : ProgramCells(label)) cells.push_back(c);
    cells.push_back(Cell{code, Attr{}, Glyphs::kListedPage, static_cast<std::uint8_t>(i)});
  }
  return cells;
}

}  // namespace codavert
