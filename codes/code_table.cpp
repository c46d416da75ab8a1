// codes: the code table: the value file loaded into it, the searches of its
// views, the control names and the Unicode names of the codes.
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
// The EBCDIC view of each code from the chosen pages, as the value file
// writes it: the code in hex, or "--" where the EBCDIC page lacks the
// character.
void FillEbcdicColumn(CodeTable& table) {
  const EbcdicCodes codes = EbcdicCodesOf(*table.pages().pc, *table.pages().ebcdic);
  for (int code = 0; code < 256; ++code) {
    char hex[3] = "--";
    if (codes[code]) std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(*codes[code]));
    table.SetViewText(code + 1, View::kEbcdic, FormatView(View::kEbcdic, hex));
  }
}
}  // namespace

std::string_view CodeTable::ViewText(int row, View v) const {
  if (row < 1 || row > kLastCodeRow) return {};
  return views_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(v) - 1];
}

void CodeTable::SetViewText(int row, View v, std::string_view text) {
  views_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(v) - 1] = text;
}

void LoadCodeTable(DataFiles& files, CodeTable& table,
                   const std::function<void(int row)>& on_code) {
  const std::unique_ptr<FieldReader> file = files.Open(kValueFile);
  for (int row = 1; row <= kLastCodeRow; ++row) {
    for (int col = 1; col <= kViewCount; ++col) {
      const View view = static_cast<View>(col);
      const std::string field = file->Next();
      if (view == View::kCharacter) {
        table.SetViewText(row, view, FormatView(view, std::string(1, static_cast<char>(row - 1))));
      } else {
        table.SetViewText(row, view, field);
      }
    }
    if (on_code) on_code(row);
  }
  // The screen would act on these codes instead of showing them.
  for (int code : kActedOnCodes) {
    table.SetViewText(code + 1, View::kCharacter, FormatView(View::kCharacter, ""));
  }
  if (!table.pages().AreDefault()) FillEbcdicColumn(table);
}

void CodeTable::UsePages(const Pages& pages) {
  if (pages == pages_) return;
  pages_ = pages;
  FillEbcdicColumn(*this);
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
  // A program run where it was built has no data directory of its own.
  if (number == err::kFileNotFound) {
    line +=
        "; CODAVERT_DATADIR sets the data directory (make run sets it to the source tree's data)";
  }
  return line;
}

std::optional<std::string> LoadCodeTableFrom(std::string_view data_dir, CodeTable& table) {
  DiskFiles files{std::string(data_dir)};
  try {
    LoadCodeTable(files, table);
  } catch (const ConsoleError& e) {
    return ValueFileErrorReport(files, e.number());
  }
  return std::nullopt;
}

std::optional<int> FindRow(const CodeTable& table, View column, std::string_view text,
                           int last_row) {
  std::optional<int> found;
  for (int row = 1; row <= std::min(last_row, kLastCodeRow); ++row) {
    if (table.ViewText(row, column) == text) found = row;
  }
  return found;
}

}  // namespace codavert
