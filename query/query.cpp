// query: the one-shot queries of the command line: values read as the entry
// fields read them, and the records in text, TSV or JSON.
//
// The command-line query.
#include "query/query.h"

#include <optional>

#include "codes/code_table.h"
#include "console/base/error.h"
#include "console/files/data_files.h"
#include "query/query_value.h"

namespace codavert {

QueryResult RunQuery(const QueryRequest& request, std::string_view data_dir) {
  QueryResult result;
  State st;
  st.pages = request.pages;
  {
    DiskFiles files{std::string(data_dir)};
    try {
      LoadCodeTable(files, st);
    } catch (const ConsoleError& e) {
      result.status = 1;
      result.complaints.push_back(ValueFileErrorReport(files, e.number()));
      return result;
    }
  }
  std::vector<Record> records;
  const auto add = [&](std::optional<int> code, const std::string& what) {
    if (code) {
      records.push_back(RecordOf(st, *code));
    } else {
      result.status = 1;
      result.complaints.push_back(what);
    }
  };
  if (request.table) {
    for (int code = 0; code < 256; ++code) add(code, "");
  }
  for (const std::string& v : request.values) {
    add(FindQueryCode(st, v), "no code matches '" + v + "'");
  }
  for (const std::string& text : request.texts) {
    for (const std::string& ch : SplitCharacters(text)) {
      add(CharacterCode(ch, *st.pages.pc), "no code has the character '" + ch + "'");
    }
  }
  result.output = FormatRecords(records, request.format, request.table);
  return result;
}

}  // namespace codavert
