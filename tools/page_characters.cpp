// The union of the PC pages' characters, from the pages the program builds.
#include "tools/page_characters.h"

#include <cstdint>

#include "console/model/code_pages.h"

namespace codavert {

std::set<char32_t> PcPageCharacters() {
  std::set<char32_t> out;
  for (const PageName& name : kPcPages) {
    const PcPage page = PcPage::Build(name);
    for (int c = 0; c < 256; ++c) {
      const auto code = static_cast<std::uint8_t>(c);
      if (const auto glyph = page.Glyph(code)) out.insert(*glyph);
      if (const auto ch = page.Character(code); ch && *ch >= 0x80 && *ch < 0xA0) out.insert(*ch);
    }
  }
  return out;
}

}  // namespace codavert
