// codes: the program-wide state and the code table: the value file loaded into
// it, the searches of its views, the control names and the Unicode names of the
// codes.
//
// The code table: loading and searching.
#include "codes/code_table.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/model/screen.h"

namespace codavert {

void LoadCodeTable(Console& con, State& st, const std::function<void(int row)>& on_code) {
  st.file_flag = FileFlag::kValues;
  con.OpenInput(kValueFile);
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
  // The screen would act on these codes instead of showing them.
  for (int code : kActedOnCodes) st.codes[code + 1][static_cast<int>(View::kCharacter)] = "     ";
}

std::string ValueFileErrorReport(const Console& con, int number) {
  std::string line = std::string(kValueFile) + ": error " + std::to_string(number);
  if (std::string_view meaning = ErrorMeaning(number); !meaning.empty()) {
    line += ", " + std::string(meaning);
  }
  // A file that was found and then failed is named; a missing one is not.
  if (number != err::kFileNotFound && !con.OpenedPath().empty()) {
    line += ", reading " + con.OpenedPath();
  }
  const std::vector<std::string> places = con.SearchedPaths(kValueFile);
  for (std::size_t i = 0; i < places.size(); ++i) {
    line += i == 0 ? "; looked for in " : ", then ";
    line += places[i];
  }
  return line;
}

std::optional<std::string> LoadCodeTableFrom(std::string_view data_dir, State& st) {
  Console con;
  con.SetDataDir(std::string(data_dir));
  try {
    LoadCodeTable(con, st);
  } catch (const ConsoleError& e) {
    return ValueFileErrorReport(con, e.number());
  }
  return std::nullopt;
}

std::optional<int> FindRow(const State& st, View column, std::string_view text, int last_row) {
  std::optional<int> found;
  for (int row = 1; row <= std::min(last_row, kLastCodeRow); ++row) {
    if (st.ViewText(row, column) == text) found = row;
  }
  return found;
}

}  // namespace codavert
