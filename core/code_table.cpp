// Code table loader.
#include "core/code_table.h"

#include "console/cp437.h"
#include "screens/draw.h"

namespace codavert {

namespace {
// Codes whose character the console acts on instead of showing it.
constexpr int kActedOnCodes[] = {7, 9, 10, 11, 12, 13, 28, 29, 30, 31};
}  // namespace

void LoadCodeTable(Console& con, State& st) {
  // The progress box.
  con.SetColor(0, 7);
  con.Locate(21, 20, false);
  con.PutText(Cp437("╔" + Rep(38, "═")));
  con.PutLine(Cp437("╗"));
  for (int row = 22; row <= 24; ++row) {
    con.Locate(row, 20);
    con.PutText(Cp437("║" + Rep(38, " ") + "║"));
  }
  // Row 25 is the bottom row: PutText leaves out the line end that PutLine would add there.
  con.Locate(25, 20);
  con.PutText(Cp437("╚" + Rep(38, "═") + "╝"));
  // Its inner area and the inner area's shadow.
  con.SetColor(14, 1);
  con.Locate(22, 23);
  con.PutLine("   READING IN ASCII VALUES        ");
  con.Locate(std::nullopt, 23);
  con.PutLine(Console::RepeatText(34, ' '));
  con.SetColor(0, 7);
  con.Locate(24, 24);
  con.PutText(Cp437(Rep(34, "▀")));
  con.Locate(23, 57);
  con.PutText(Cp437("█"));
  con.SetColor(14, 1);

  // Set before the file is opened and cleared after the last field, so an error raised in between
  // leaves kValues behind for ErrorTrap to read.
  st.file_flag = FileFlag::kValues;
  con.OpenInput("ascii.val");
  for (int row = 1; row <= 256; ++row) {
    for (int col = 1; col <= 7; ++col) {
      st.codes[row][col] = con.ReadField();
      // The character field is read like the others, to keep the file in step, then replaced by
      // one built from the row: row 66 holds code 65, giving "  A  ".
      if (col == static_cast<int>(View::kCharacter)) {
        st.codes[row][col] = "  " + std::string(1, static_cast<char>(row - 1)) + "  ";
      }
    }
    con.Locate(22, 50);
    con.PutLine(st.ViewText(row, View::kDecimal));
  }
  con.CloseAll();
  st.file_flag = FileFlag::kNone;
  // Done after the loop, which would overwrite it. Code 7 sits in row 8; five blanks keep the
  // column's width.
  for (int code : kActedOnCodes) st.codes[code + 1][static_cast<int>(View::kCharacter)] = "     ";
}

}  // namespace codavert
