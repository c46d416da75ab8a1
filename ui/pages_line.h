// The row below the main screen with --pages: the current code as each of
// the listed pages shows it, a short line of page:glyph pairs, in place of
// the Unicode line.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "console/model/code_pages.h"
#include "console/model/screen.h"

namespace codavert {

// The listed pages: their numbers and what each code shows as in each.
struct RowBelowPages {
  std::vector<std::string_view> numbers;
  std::shared_ptr<const std::vector<ShownPage>> shown;
  bool Empty() const { return numbers.empty(); }
};

// Builds the pages from iconv: a PC page shows a code as the screen shows
// it on that page (codes 0..31 and 127 as the PC's glyphs), an EBCDIC page
// the character of the byte there, a space for its controls, the no-break
// space and the bytes it leaves undefined. Throws std::runtime_error when iconv lacks a page.
RowBelowPages ReadRowBelowPages(std::span<const PageName* const> pages);

// The line of the code's pairs ("866:А 1252:€ 037:Ø"), as many whole pairs
// as fit in 80 cells; each glyph a cell of its listed page.
std::vector<Cell> PagesLine(const RowBelowPages& pages, std::uint8_t code);

}  // namespace codavert
