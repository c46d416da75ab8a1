// The SVG picture of the screen, read back by Python's XML parser: every cell
// shows the model's background, glyph and foreground in the VGA palette,
// blinking cells in their visible phase, the cursor where the model has it;
// a few cells against known colours; and how runs and rectangles merge.
#include "console/model/screen_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/tour/screen_tour.h"
#include "console/model/colors.h"
#include "console/model/cp437.h"
#include "console/model/screen_text.h"
#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using testing::ShippedDataDir;
using testing::TempDir;

// What the XML reader saw in one cell.
struct SeenCell {
  std::string bg, fg, glyph;  // fg and glyph "-" where no glyph shows
};

// What the reader saw in the whole picture.
struct Seen {
  std::map<std::pair<int, int>, SeenCell> cells;
  std::string cursor;  // "ROW COL COLOUR", empty when none is drawn
  std::string errors;  // the reader's complaint, empty when it had none
};

// Writes the picture to a file and reads it back with the Python reader.
Seen ReadBack(const std::string& svg) {
  TempDir dir;
  const std::string file = (dir.path() / "screen.svg").string();
  std::ofstream(file) << svg;
  const std::string command = std::string("'") + PYTHON3 + "' '" + CODAVERT_SOURCE_DIR +
                              "/tests/tools/svg_cells.py' '" + file + "' 2>&1";
  Seen seen;
  const std::string out = testing::CommandOutput(command);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    if (line.rfind("cursor ", 0) == 0) {
      seen.cursor = line.substr(7);
      continue;
    }
    int row = 0, col = 0;
    SeenCell c;
    if (!(in >> row >> col >> c.bg >> c.fg >> c.glyph)) {
      seen.errors += line + "\n";
      continue;
    }
    seen.cells[{row, col}] = c;
  }
  return seen;
}

// A palette colour as #rrggbb.
std::string Hex(int dos) {
  const Rgb& c = kVgaPalette[dos & 15];
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

TEST(ScreenPictureTest, EveryScreenOfTheTourReadsBackCellForCell) {
  int blinking = 0;
  for (const TourStop& stop : ScreenTour()) {
    SCOPED_TRACE(stop.name);
    const Screen screen = TourScreen(stop, ShippedDataDir(), kPictureDirectory);
    const Seen seen = ReadBack(ScreenSvg(screen, stop.title));
    ASSERT_EQ(seen.errors, "");
    ASSERT_EQ(seen.cells.size(), static_cast<std::size_t>(kRows * kCols));
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kCols; ++c) {
        const Cell& cell = screen.At(r, c);
        const SeenCell& got = seen.cells.at({r, c});
        const bool blank = screen.ShownCodePoint(cell) == U' ';
        blinking += cell.attr.blink && !blank;
        EXPECT_EQ(got.bg, Hex(cell.attr.bg)) << "row " << r << " col " << c;
        if (blank) {
          EXPECT_EQ(got.glyph, "-") << "row " << r << " col " << c;
        } else {
          EXPECT_EQ(got.glyph, CellGlyph(screen, cell)) << "row " << r << " col " << c;
          EXPECT_EQ(got.fg, Hex(cell.attr.fg)) << "row " << r << " col " << c;
        }
      }
    }
    const std::string cursor =
        screen.CursorVisible()
            ? std::to_string(screen.CursorRow()) + " " + std::to_string(screen.CursorCol()) + " " +
                  Hex(screen.At(screen.CursorRow(), screen.CursorCol()).attr.fg)
            : "";
    EXPECT_EQ(seen.cursor, cursor);
  }
  // The entry field's labels blink: they must be among the cells checked.
  EXPECT_GT(blinking, 0);
}

TEST(ScreenPictureTest, KnownCellsInTheVgaColours) {
  struct Case {
    std::string_view stop;
    int row, col;
    std::string glyph, fg, bg;
  };
  const Case cases[] = {
      {"main", 1, 5, "L", "#aa0000", "#aaaaaa"},       // a red command letter
      {"main", 2, 1, "▒", "#000000", "#00aaaa"},       // the shaded ground
      {"main", 20, 7, "3", "#000000", "#00aa00"},      // the decimal view of code 3
      {"entry", 15, 4, "A", "#ffffff", "#0000aa"},     // the blinking label, shown
      {"hex-chart", 1, 3, "E", "#aa0000", "#aaaaaa"},  // ESC on the key line
      {"error", 14, 35, "E", "#ffff55", "#aa0000"},    // "Error 24"
      {"shell", 3, 2, ">", "#aaaaaa", "#000000"},      // the prompt after "/"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stop) + " row " + std::to_string(c.row) + " col " +
                 std::to_string(c.col));
    const Seen seen =
        ReadBack(ScreenSvg(TourScreen(*FindTourStop(c.stop), ShippedDataDir(), kPictureDirectory)));
    ASSERT_EQ(seen.errors, "");
    const SeenCell& got = seen.cells.at({c.row, c.col});
    EXPECT_EQ(got.glyph, c.glyph);
    EXPECT_EQ(got.fg, c.fg);
    EXPECT_EQ(got.bg, c.bg);
  }
}

// The number of times a text occurs in another.
int Count(std::string_view text, std::string_view part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ScreenPictureTest, RunsOfOneColourAreMergedAndTextIsEscaped) {
  Screen s;  // blank: grey on black
  // A block of blue, three cells wide and two rows high, at row 2 column 2.
  for (int r = 2; r <= 3; ++r)
    for (int c = 2; c <= 4; ++c) s.SetCell(r, c, ' ', Attr{7, 1, false});
  // One blank between glyphs of one colour keeps them one run; two split it.
  s.Locate(5, 1);
  s.PutText("A B  C");
  // Markup characters in the text, and a run that changes colour.
  s.Locate(6, 1);
  s.PutText("<&>");
  s.SetColor(14);
  s.PutText("Z");
  const std::string svg = ScreenSvg(s, "a <test>");

  // The ground, and one rectangle for the whole block.
  EXPECT_EQ(Count(svg, "<rect"), 2) << svg;
  EXPECT_EQ(Count(svg, R"(<rect x="9" y="16" width="27" height="32"/>)"), 1) << svg;
  EXPECT_EQ(Count(svg, "<text"), 4) << svg;
  EXPECT_EQ(Count(svg, R"(textLength="27" lengthAdjust="spacingAndGlyphs">A B</text>)"), 1) << svg;
  EXPECT_EQ(Count(svg, ">C</text>"), 1) << svg;
  EXPECT_EQ(Count(svg, ">&lt;&amp;&gt;</text>"), 1) << svg;
  EXPECT_EQ(Count(svg, "<title>a &lt;test&gt;</title>"), 1) << svg;
  // No cursor is drawn while the model hides it.
  EXPECT_EQ(Count(svg, R"(height="2")"), 0) << svg;
}

}  // namespace
}  // namespace codavert
