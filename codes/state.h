// Program-wide state: the code table, the current code, the last key, the
// file flag and the chosen code pages. One object, passed by reference to
// every routine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "console/base/file_window.h"
#include "console/model/code_pages.h"

namespace codavert {

// Code-table columns: the seven views of a code.
enum class View : int { kDecimal = 1, kHex, kBinary, kEbcdic, kCharacter, kMnemonic, kControl };

// Rows 0..257 by columns 0..7; rows 1..256 hold codes 0..255 (row = code + 1).
inline constexpr int kTableRows = 258;
inline constexpr int kTableCols = 8;
// The last row that holds a code.
inline constexpr int kLastCodeRow = 256;
using CodeTable = std::array<std::array<std::string, kTableCols>, kTableRows>;

// The code pages a run shows its codes in: the glyphs of the PC page, the
// EBCDIC view of the EBCDIC page. The pages outlive the state.
struct Pages {
  const PcPage* pc = &PcPage::Default();
  const PageName* ebcdic = &kDefaultEbcdicPage;
  bool AreDefault() const { return pc->IsDefault() && ebcdic == &kDefaultEbcdicPage; }
};

// Which file is being read, for the error trap: a data file, or the file
// the file screen shows.
enum class FileFlag : int { kNone = 0, kValues = 1, kDefinitions = 2, kShownFile = 3 };

// Which text panes the file screen shows beside the hex: the PC page's, the
// EBCDIC page's, or both.
struct Panes {
  bool pc = true;
  bool ebcdic = false;
};

// The file the file screen shows (--open), and where it stands in it.
struct ShownFile {
  // The name as given; "" when no file was given.
  std::string name;
  // Open while the file can be read; opened again by the next visit after
  // an error closed it. Shared, so that a copy of the state reads the
  // same file.
  std::shared_ptr<FileWindow> window;
  // The offset of the byte under the cursor, and of the first row shown.
  std::uint64_t cursor = 0;
  std::uint64_t top = 0;
  // The bytes the last search looked for; empty before the first.
  std::string sought;
  Panes panes;

  bool Given() const { return !name.empty(); }
};

struct State {
  CodeTable codes;
  // Row of the code on show, 1..256.
  int current_code = 1;
  // The key most recently read by a waiting loop.
  std::string last_key;
  FileFlag file_flag = FileFlag::kNone;
  Pages pages;
  // The clock's hour text ("12 am", " 1 pm", ...); empty until the first
  // lookup, and kept when a lookup finds no hour.
  std::string hour_text;
  // The file of --open.
  ShownFile file;

  // The text of the given view of a code-table row.
  const std::string& ViewText(int row, View v) const { return codes[row][static_cast<int>(v)]; }
};

}  // namespace codavert
