// The command-line query: the records of the codes that values and texts
// name, or of all 256 codes, in one of the formats. It reads the value file
// as the screen does (the same lookup, field reader and loader) and never
// touches the terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codes/state.h"
#include "query/records.h"

namespace codavert {

struct QueryRequest {
  // Values, each naming one code (FindQueryCode).
  std::vector<std::string> values;
  // Texts whose every character names a code, after the values.
  std::vector<std::string> texts;
  // All 256 codes instead.
  bool table = false;
  Format format = Format::kText;
  // The code pages of the glyphs and of the EBCDIC view.
  Pages pages;
};

struct QueryResult {
  // 0: every value named a code; 1: one named none, or the value file could
  // not be read.
  int status = 0;
  // What goes to standard output.
  std::string output;
  // Lines for standard error (without the program's name), each to be shown
  // in visible form.
  std::vector<std::string> complaints;
};

// Answers a query with the value file found in the current directory or in
// data_dir.
QueryResult RunQuery(const QueryRequest& request, std::string_view data_dir);

}  // namespace codavert
