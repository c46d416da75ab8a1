// The main screen: the two menu bars, the title box with the clock line and
// the conversion table whose row 20 shows the current code's seven views.
#pragma once

#include <string_view>

#include "console/console.h"
#include "ui/command_letters.h"
#include "ui/key_wait.h"

namespace codavert {

// One cell of the conversion table: its columns and its two heading texts.
struct TableCell {
  int first;                  // first column inside the cell
  int last;                   // last column inside the cell
  std::string_view heading1;  // row 15 box text; empty for cells 5..7
  std::string_view heading2;  // row 16 box text
};
inline constexpr TableCell kTableCells[] = {
    {2, 11, " ASCII ", "  Dec  "},
    {13, 22, " ASCII ", "  Hex  "},
    {24, 36, "  ASCII   ", "  Binary  "},
    {38, 48, " EBCDIC ", "  Hex   "},
    {50, 57, "", " Chr "},
    {59, 67, "", " Mnem "},
    {69, 77, "", " Ctrl "},
};

// The mouse on the main screen: the menu items of both bars, and the wheel
// steps to the next and the previous code.
inline constexpr MouseMap kMainScreenMouse{.menu_bars = true, .wheel_up = "P", .wheel_down = "N"};

// Draws all 2000 cells of the main screen; the cursor ends hidden and the
// colours 0 on 7.
void DrawMainScreen(Console& con, Session& s);

}  // namespace codavert
