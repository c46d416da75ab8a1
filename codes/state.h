// Program-wide state: the code table, the current code, the last key, the
// file flag and the chosen code pages. One object, passed by reference to
// every routine.
#pragma once

#include <array>
#include <string>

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

// Which data file is being read, for the error trap.
enum class FileFlag : int { kNone = 0, kValues = 1, kDefinitions = 2 };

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

  // The text of the given view of a code-table row.
  const std::string& ViewText(int row, View v) const { return codes[row][static_cast<int>(v)]; }
};

}  // namespace codavert
