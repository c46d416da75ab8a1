// The code table: loading and searching.
#include "codes/code_table.h"

#include <algorithm>

namespace codavert {

namespace {
// Codes whose character the console acts on instead of showing it.
constexpr int kActedOnCodes[] = {7, 9, 10, 11, 12, 13, 28, 29, 30, 31};
}  // namespace

void LoadCodeTable(Console& con, State& st, const std::function<void(int row)>& on_code) {
  st.file_flag = FileFlag::kValues;
  con.OpenInput("ascii.val");
  for (int row = 1; row <= 256; ++row) {
    for (int col = 1; col <= 7; ++col) {
      st.codes[row][col] = con.ReadField();
      if (col == static_cast<int>(View::kCharacter)) {
        st.codes[row][col] = "  " + std::string(1, static_cast<char>(row - 1)) + "  ";
      }
    }
    if (on_code) on_code(row);
  }
  con.CloseAll();
  st.file_flag = FileFlag::kNone;
  for (int code : kActedOnCodes) st.codes[code + 1][static_cast<int>(View::kCharacter)] = "     ";
}

bool FindCode(State& st, View column, std::string_view text, int last_row) {
  bool found = false;
  for (int row = 1; row <= std::min(last_row, kLastCodeRow); ++row) {
    if (st.ViewText(row, column) == text) {
      st.current_code = row;
      found = true;
    }
  }
  return found;
}

}  // namespace codavert
