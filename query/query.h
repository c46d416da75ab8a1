// The command-line query: the records of the codes that values, ranges,
// names, bytes and texts name, or of all 256 codes, in one of the formats,
// written as they are made. It reads the value file as the screen does (the
// same lookup, field reader and loader) and never touches the terminal.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codes/code_table.h"
#include "console/base/file_streams.h"
#include "query/records.h"
#include "query/search_by_name.h"

namespace codavert {

struct QueryRequest {
  // Values, each naming one code (ReadValue) or a range of them (A..B).
  std::vector<std::string> values;
  // -n: patterns matched against every code's names (NamePattern).
  std::vector<std::string> names;
  // The patterns of names compiled, one for each, once QueryRequestError
  // has checked them; RunQuery compiles them itself when they are not.
  std::vector<std::shared_ptr<const NamePattern>> name_patterns;
  // -x: bytes written in hex ("4869c8", "48 69 C8", "48:69:c8").
  std::vector<std::string> hex_bytes;
  // --bytes: files whose every byte is a code; "-" is standard input.
  std::vector<std::string> byte_files;
  // --bytes-ebcdic: the bytes of -x and --bytes are EBCDIC.
  bool bytes_ebcdic = false;
  // -s: texts whose every character names a code; "-" reads standard input.
  std::vector<std::string> texts;
  // All 256 codes, before everything else.
  bool table = false;
  Format format = Format::kText;
  // The code set of standard input's text and of the text format's output
  // (the locale's); "" for UTF-8. Values, patterns and texts given here are
  // UTF-8 already.
  std::string codeset;
  // What "-" reads; standard input when none.
  ByteInput* standard_input = nullptr;
  // The code pages of the glyphs and of the EBCDIC view.
  Pages pages;
  // --pages: the pages every code is shown in, one row each: a PC page in
  // place of pages.pc, an EBCDIC page in place of pages.ebcdic (where a
  // number or a byte is an EBCDIC byte of that page). Empty: pages alone.
  std::vector<const PageName*> across;
};

// Where a query's answer goes.
class QueryOutput {
 public:
  virtual ~QueryOutput() = default;
  // Takes a piece of standard output; false when it could not be written
  // (the query then stops at once).
  virtual bool Write(std::string_view bytes) = 0;
  // Hands on what has been written so far: called before the query waits
  // for more input. False when it could not be written.
  virtual bool Flush() = 0;
  // A line for standard error (without the program's name), to be shown in
  // visible form.
  virtual void Complain(std::string_view line) = 0;
};

// Answers a query with the value file found in the current directory or in
// data_dir. Returns 0 when every value named a code; 1 when one named none,
// a file could not be read, or the output failed.
int RunQuery(const QueryRequest& request, std::string_view data_dir, QueryOutput& out);

// A usage error for a request that cannot run ("" when it can): a bad -n
// pattern, a -x argument that is not bytes in hex. (That standard input is
// asked for once is the command line's business, checked with the options.)
// The patterns are compiled once, here: into request.name_patterns.
std::string QueryRequestError(QueryRequest& request);

// The whole answer of a query, gathered (for tests and small answers).
struct QueryResult {
  int status = 0;
  std::string output;
  std::vector<std::string> complaints;
};
QueryResult RunQuery(const QueryRequest& request, std::string_view data_dir);

// Gathers an answer into a QueryResult (its output and complaints).
class GatheredOutput final : public QueryOutput {
 public:
  explicit GatheredOutput(QueryResult& r) : r_(r) {}
  bool Write(std::string_view bytes) override {
    r_.output += bytes;
    return true;
  }
  bool Flush() override { return true; }
  void Complain(std::string_view line) override { r_.complaints.emplace_back(line); }

 private:
  QueryResult& r_;
};

}  // namespace codavert
