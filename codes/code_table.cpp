// codes: the program-wide state and the code table: the value file loaded into
// it, the searches of its views, the control names and the Unicode names of the
// codes.
//
// The code table: loading and searching.
#include "codes/code_table.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "console/base/error.h"
#include "console/model/screen.h"

namespace codavert {

namespace {
// The EBCDIC view of each code from the chosen pages, in the value file's
// forms: the code in hex, or "--" where the EBCDIC page lacks the character.
void FillEbcdicColumn(State& st) {
  const EbcdicCodes codes = EbcdicCodesOf(*st.pages.pc, *st.pages.ebcdic);
  for (int code = 0; code < 256; ++code) {
    char view[16];
    if (codes[code]) {
      std::snprintf(view, sizeof view, "   %02X   ", static_cast<unsigned>(*codes[code]));
    } else {
      std::snprintf(view, sizeof view, "   --   ");
    }
    st.codes[code + 1][static_cast<int>(View::kEbcdic)] = view;
  }
}
}  // namespace

void LoadCodeTable(DataFiles& files, State& st, const std::function<void(int row)>& on_code) {
  st.file_flag = FileFlag::kValues;
  const std::unique_ptr<FieldReader> file = files.Open(kValueFile);
  for (int row = 1; row <= 256; ++row) {
    for (int col = 1; col <= 7; ++col) {
      st.codes[row][col] = file->Next();
      if (col == static_cast<int>(View::kCharacter)) {
        st.codes[row][col] = "  " + std::string(1, static_cast<char>(row - 1)) + "  ";
      }
    }
    if (on_code) on_code(row);
  }
  st.file_flag = FileFlag::kNone;
  // The screen would act on these codes instead of showing them.
  for (int code : kActedOnCodes) st.codes[code + 1][static_cast<int>(View::kCharacter)] = "     ";
  if (!st.pages.AreDefault()) FillEbcdicColumn(st);
}

void UsePages(State& st, const Pages& pages) {
  const bool same = st.pages.pc == pages.pc && st.pages.ebcdic == pages.ebcdic;
  st.pages = pages;
  if (!same) FillEbcdicColumn(st);
}

std::string ValueFileErrorReport(const DataFiles& files, int number) {
  std::string line = std::string(kValueFile) + ": error " + std::to_string(number);
  if (std::string_view meaning = ErrorMeaning(number); !meaning.empty()) {
    line += ", " + std::string(meaning);
  }
  // A file that was found and then failed is named; a missing one is not.
  if (number != err::kFileNotFound && !files.OpenedPath().empty()) {
    line += ", reading " + files.OpenedPath();
  }
  const std::vector<std::string> places = files.SearchedPaths(kValueFile);
  for (std::size_t i = 0; i < places.size(); ++i) {
    line += i == 0 ? "; looked for in " : ", then ";
    line += places[i];
  }
  return line;
}

std::optional<std::string> LoadCodeTableFrom(std::string_view data_dir, State& st) {
  DiskFiles files{std::string(data_dir)};
  try {
    LoadCodeTable(files, st);
  } catch (const ConsoleError& e) {
    return ValueFileErrorReport(files, e.number());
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
