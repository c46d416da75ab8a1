// The main screen, drawn row by row from its tables.
#include "screens/main_screen.h"

#include <string>

#include "ui/clock_line.h"
#include "ui/command_letters.h"
#include "ui/draw.h"
#include "ui/value_panel.h"

namespace codavert {

namespace {

// Inside of the title box, rows 5..9: the title panel's text and its shadow.
struct TitleLine {
  std::string_view text;
  std::string_view shadow;
};
constexpr TitleLine kTitleLines[] = {
    {"  CODAVERT Conversion Utility Ver 1.1  ", "▄"},
    {" Decimal <-> Hex <-> Binary <-> Ebcdic ", "█"},
    {"             Dec = 0 to 255            ", "█"},
    {"             Hex = 0 to FF             ", "█"},
    {"           Bin = 0 to 11111111         ", "█"},
};

// Row 4 of the title box, inside its frame (44 columns): blank on the
// default pages, else the pages the glyphs and the EBCDIC view come from,
// centred.
std::string PagesLine(const Pages& pages) {
  constexpr std::size_t kWidth = 44;
  if (pages.AreDefault()) return std::string(kWidth, ' ');
  const std::string text = "Code page " + std::string(pages.pc->name().number) + " <-> EBCDIC " +
                           std::string(pages.ebcdic->number);
  std::string line((kWidth - text.size()) / 2, ' ');
  line += text;
  line.resize(kWidth, ' ');
  return line;
}

// A border row of the conversion table: left, fill per cell, joints, right.
void TableBorder(Console& con, std::string_view left, std::string_view fill, std::string_view joint,
                 std::string_view right) {
  std::string line(left);
  for (std::size_t i = 0; i < std::size(kTableCells); ++i) {
    const auto& c = kTableCells[i];
    line += Rep(c.last - c.first + 1, fill);
    line += i + 1 < std::size(kTableCells) ? joint : right;
  }
  Write(con, kFrameColors, line);
}

// A row of the conversion table between the borders (rows 14..17, 19, 21).
void TableRow(Console& con, int row) {
  con.Locate(row, 1);
  for (std::size_t i = 0; i < std::size(kTableCells); ++i) {
    const auto& c = kTableCells[i];
    const int w = c.last - c.first + 1;
    Write(con, kFrameColors, "║");
    const bool upper_box = !c.heading1.empty();
    switch (row) {
      case 15:
        if (upper_box) {
          Write(con, kBarColors, " ");
          Write(con, kHeadingColors, c.heading1);
          Write(con, kBarColors, "▄ ");
        } else {
          Write(con, kBarColors, Rep(w, " "));
        }
        break;
      case 16:
        Write(con, kBarColors, " ");
        Write(con, kHeadingColors, c.heading2);
        Write(con, kBarColors, upper_box ? "█ " : "▄ ");
        break;
      case 17:
      case 21:
        Write(con, kBarColors, "  " + Rep(w - 3, "▀") + " ");
        break;
      default:  // 14, 19
        Write(con, kBarColors, Rep(w, " "));
        break;
    }
  }
  Write(con, kFrameColors, "║");
}

// Columns 79..80 of the conversion table's rows: the frame's shadow.
void TableShadow(Console& con) {
  Write(con, kShadowColors, "▒▒");
}

}  // namespace

void DrawMainScreen(Console& con, Session& s) {
  con.Locate(1, 1, kCursorHidden);

  // Row 1: the top menu bar with its red command letters.
  Write(con, kBarColors, kTopMenuBar);
  // Row 2: shade.
  WriteAt(con, 2, 1, kShadeColors, Rep(80, "▒"));
  // Row 3: the title box's top border with its title.
  WriteAt(con, 3, 1, kShadeColors, Rep(15, "▒"));
  Write(con, kFrameColors, "╔" + Rep(14, "═") + "[ CODAVERT SET ]" + Rep(14, "═") + "╗");
  Write(con, kShadeColors, Rep(19, "▒"));
  // Rows 4..10: the inside of the title box.
  for (int row = 4; row <= 10; ++row) {
    WriteAt(con, row, 1, kShadeColors, Rep(15, "▒"));
    Write(con, kFrameColors, "║");
    if (row == 4) {
      Write(con, kBarColors, PagesLine(s.codes.pages()));
    } else if (row == 10) {
      Write(con, kBarColors, "   " + Rep(39, "▀") + "  ");
    } else {
      const auto& line = kTitleLines[row - 5];
      Write(con, kBarColors, "  ");
      Write(con, kHeadingColors, line.text);
      Write(con, kBarColors, std::string(line.shadow) + "  ");
    }
    Write(con, kFrameColors, "║");
    Write(con, kShadowColors, "▒▒");
    Write(con, kShadeColors, Rep(17, "▒"));
  }
  // Row 11: the bottom border carrying the clock line.
  WriteAt(con, 11, 1, kShadeColors, Rep(15, "▒"));
  Write(con, kFrameColors, "╚═[ ");
  ClockFrame(con, s);
  Write(con, kShadowColors, "▒▒");
  Write(con, kShadeColors, Rep(17, "▒"));
  // Row 12: the title box's bottom shadow.
  WriteAt(con, 12, 1, kShadeColors, Rep(17, "▒"));
  Write(con, kShadowColors, Rep(46, "▒"));
  Write(con, kShadeColors, Rep(17, "▒"));
  // Rows 13..22: the conversion table.
  con.Locate(13, 1);
  TableBorder(con, "╔", "═", "╦", "╗");
  Write(con, kShadeColors, "▒▒");
  for (int row = 14; row <= 21; ++row) {
    if (row == 18) {
      con.Locate(18, 1);
      TableBorder(con, "╟", "─", "╫", "╢");
    } else if (row == 20) {
      ShowValuePanel(con, s);
    } else {
      TableRow(con, row);
    }
    TableShadow(con);
  }
  con.Locate(22, 1);
  TableBorder(con, "╚", "═", "╩", "╝");
  TableShadow(con);
  // Row 23: the table's bottom shadow; row 24: shade.
  WriteAt(con, 23, 1, kShadeColors, "▒▒");
  Write(con, kShadowColors, Rep(78, "▒"));
  WriteAt(con, 24, 1, kShadeColors, Rep(80, "▒"));
  // Row 25: the bottom menu bar; then the red letters of both bars.
  WriteAt(con, 25, 1, kBarColors, kBottomMenuBar);
  UseColors(con, kLetterColors);
  PaintCommandLetters(con);
  UseColors(con, kBarColors);
}

}  // namespace codavert
