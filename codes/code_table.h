// The code table: the seven views of the 256 codes on the chosen code pages,
// loaded from the value file ascii.val, and finding the code whose view holds
// a text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codes/view_format.h"
#include "console/files/data_files.h"
#include "console/model/code_pages.h"

namespace codavert {

// Rows 1..256 hold codes 0..255 (row = code + 1): the current code and the
// searches count codes by row.
inline constexpr int kLastCodeRow = 256;

// The code pages a run shows its codes in: the glyphs of the PC page, the
// EBCDIC view of the EBCDIC page. The pages outlive the table.
struct Pages {
  const PcPage* pc = &PcPage::Default();
  const PageName* ebcdic = &kDefaultEbcdicPage;
  bool AreDefault() const { return pc->IsDefault() && ebcdic == &kDefaultEbcdicPage; }
  bool operator==(const Pages&) const = default;
};

// The views of the 256 codes on a pair of pages: empty until loaded, then
// only read. Each view has a place of its form's width in every row; a text
// of another width (a value file that does not keep to the forms) is held
// as it was read, a longer one apart.
class CodeTable {
 public:
  explicit CodeTable(const Pages& pages = {}) : pages_(pages) {}

  const Pages& pages() const { return pages_; }
  // The same pages and the same texts of every view.
  bool operator==(const CodeTable& other) const;
  // The text of a view of a row; "" for a row that holds no code.
  std::string_view ViewText(int row, View v) const;
  // Sets the text of a view of a row (1..256); the loader's.
  void SetViewText(int row, View v, std::string_view text);
  // Puts a loaded table on other pages: when they differ, its EBCDIC column
  // becomes that of the new pair, made from iconv as LoadCodeTable makes a
  // pair's other than the defaults.
  void UsePages(const Pages& pages);
  // The widths of the views' forms, in the order of the views.
  static constexpr std::array<int, kViewCount> kWidths = [] {
    std::array<int, kViewCount> widths{};
    for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = kViewFormats[i].width;
    return widths;
  }();
  // The room for all views of a row in their forms' widths, side by side.
  static constexpr int kRowWidth = [] {
    int width = 0;
    for (const int w : kWidths) width += w;
    return width;
  }();
  // Sets every view of a row (1..256) from their texts in their forms'
  // widths, side by side (kRowWidth characters).
  void SetRow(int row, std::string_view side_by_side);
  // Sets every view of rows 1..256 from their texts in their forms' widths,
  // each row side by side, the rows one after the other.
  void SetRows(std::span<const char, kLastCodeRow * kRowWidth> rows);

 private:
  // Where a view's place starts in a row.
  static constexpr std::array<int, kViewCount> kViewStarts = [] {
    std::array<int, kViewCount> starts{};
    for (std::size_t i = 1; i < starts.size(); ++i) {
      starts[i] = starts[i - 1] + kViewFormats[i - 1].width;
    }
    return starts;
  }();
  // The length of a text held apart.
  static constexpr std::uint8_t kHeldApart = 0xFF;
  static_assert(kRowWidth < kHeldApart);

  static std::size_t Cell(int row, View v) {
    return static_cast<std::size_t>(row - 1) * kViewCount + static_cast<std::size_t>(v) - 1;
  }

  Pages pages_;
  std::array<char, kLastCodeRow * kRowWidth> places_{};
  // Each view's length in its place, or kHeldApart.
  std::array<std::uint8_t, kLastCodeRow * kViewCount> lengths_{};
  // The texts longer than their places, by cell.
  std::vector<std::pair<std::size_t, std::string>> apart_;
};

// The value file's name, looked for as DataFiles::Open looks for a name.
inline constexpr std::string_view kValueFile = "ascii.val";

// Fills rows 1..256 of the code table from ascii.val, opened through files
// and read with its field reader, calling on_code with each row as it is
// filled (the start screen counts them); throws ConsoleError (53 missing,
// 62 too short, 7 field too long). The file is closed when it returns. On
// pages other than the defaults (437 and 037) the EBCDIC column is that of
// the table's pages, made in memory: the file holds the defaults' only.
void LoadCodeTable(DataFiles& files, CodeTable& table,
                   const std::function<void(int row)>& on_code = {});

// One line (without its line end) saying why the value file could not be
// read: its name, the error's number and meaning, the file read when one was
// found, and where it was looked for; for a missing file, how the data
// directory is set. The paths stand as they are: show the line in visible
// form.
std::string ValueFileErrorReport(const DataFiles& files, int number);

// Fills the code table (on its pages) from the value file of the current
// directory or of data_dir, read from the disk; the error's report
// (ValueFileErrorReport) when the file cannot be read.
std::optional<std::string> LoadCodeTableFrom(std::string_view data_dir, CodeTable& table);

// The last of rows 1..last_row whose view equals text; none when no row does.
std::optional<int> FindRow(const CodeTable& table, View column, std::string_view text,
                           int last_row);

}  // namespace codavert
