// The session of the full-screen program: the code table it shows, the code
// on show, which data file is being read, and the clock's hour text. One
// object for the run, passed by reference to every screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "codes/code_table.h"
#include "console/base/file_window.h"
#include "dump/dump_layout.h"
#include "ui/pages_line.h"

namespace codavert {

// Which file is being read, for the error trap: a data file, or the file
// the file screen shows.
enum class FileFlag : int { kNone = 0, kValues = 1, kDefinitions = 2, kShownFile = 3 };

// The file the file screen shows (--open), and where it stands in it.
struct ShownFile {
  // The name as given; "" when no file was given.
  std::string name;
  // Open while the file can be read; opened again by the next visit when
  // it could not be. Shared, so that a copy of the session reads the same
  // file.
  std::shared_ptr<FileWindow> window;
  // The offset of the byte under the cursor, and of the first row shown.
  std::uint64_t cursor = 0;
  std::uint64_t top = 0;
  // The bytes the last search looked for; empty before the first.
  std::string sought;
  // The text panes beside the hex, in their order (--panes, as the dump's).
  std::vector<PaneKind> panes{PaneKind::kPc};

  bool Given() const { return !name.empty(); }
};

struct Session {
  explicit Session(CodeTable table = CodeTable()) : codes(std::move(table)) {}

  // Loaded once at the start, then only read.
  CodeTable codes;
  // Row of the code on show, 1..256.
  int current_code = 1;
  FileFlag file_flag = FileFlag::kNone;
  // The clock's hour text ("12 am", " 1 pm", ...); empty until the first
  // lookup, and kept when a lookup finds no hour.
  std::string hour_text;
  // The file of --open.
  ShownFile file;
  // The pages of --pages the row below shows the current code in; none: the
  // row below is the Unicode line.
  RowBelowPages row_below;
};

}  // namespace codavert
