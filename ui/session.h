// The session of the full-screen program: the code table it shows, the code
// on show, which data file is being read, and the clock's hour text. One
// object for the run, passed by reference to every screen.
#pragma once

#include <string>
#include <utility>

#include "codes/code_table.h"

namespace codavert {

// Which data file is being read, for the error trap.
enum class FileFlag : int { kNone = 0, kValues = 1, kDefinitions = 2 };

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
};

}  // namespace codavert
