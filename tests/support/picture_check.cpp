// Picture checks of the screen.
#include "tests/support/picture_check.h"

#include <gtest/gtest.h>

#include <string>

#include "console/model/cp437.h"
#include "console/model/screen_text.h"
#include "tests/support/program_harness.h"

namespace codavert::testing {

// Compares an area of the scripted console's screen with two pictures, cell by cell: character k
// of line i belongs to row top + i, column left + k. A difference in size stops the check, because
// the loops index both pictures together, while differing cells are each reported and the check
// goes on.
void ExpectPicture(const ScriptedConsole& con, int top, int left, std::string_view picture,
                   std::string_view colours, ColourLegend legend, std::string_view label) {
  const auto text = Lines(picture);
  const auto attrs = Lines(colours);
  ASSERT_EQ(text.size(), attrs.size()) << label;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int r = top + static_cast<int>(i);
    const auto glyphs = Glyphs(text[i]);
    // Counts glyphs, not bytes: a box character of three UTF-8 bytes takes one colour letter.
    ASSERT_EQ(glyphs.size(), attrs[i].size()) << label << " row " << r;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
      const int c = left + static_cast<int>(k);
      const Cell& cell = con.screen().At(r, c);
      EXPECT_EQ(CellGlyph(con.screen(), cell), glyphs[k]) << label << " row " << r << " col " << c;
      EXPECT_EQ(cell.attr, legend(attrs[i][k])) << label << " row " << r << " col " << c;
    }
  }
}

}  // namespace codavert::testing
