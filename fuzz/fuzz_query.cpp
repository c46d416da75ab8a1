// Fuzz target: a command-line query against an arbitrary value file. The
// input's first line is the value, read in every way a query reads one: a
// value or range, the text of a --string, a --name pattern, --bytes-hex
// digits, and its bytes as --bytes of standard input (as EBCDIC when its
// first byte is odd); the rest is ascii.val. An empty first line asks for
// the whole table. Every format must
// stay well formed whatever the file holds: the JSON parses back with one
// object of every key per record, the TSV has one line of every column per
// record, the readable text holds no control character; and the status is 1
// exactly when something was reported.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "query/query.h"

namespace {

using codavert::Format;
using codavert::fuzz::MemoryFile;

[[noreturn]] void Fail(const char* what) {
  codavert::fuzz::Fail("query", what);
}

// The records in a format.
codavert::QueryResult Ask(const codavert::QueryRequest& base, Format format, const std::string& dir,
                          const std::string& bytes) {
  codavert::QueryRequest q = base;
  q.format = format;
  codavert::StringInput in(bytes, 3);
  if (!q.byte_files.empty()) q.standard_input = &in;
  return codavert::RunQuery(q, dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile file("ascii.val");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t eol = std::min(input.find('\n'), input.size());
  const std::string value(input.substr(0, std::min<std::size_t>(eol, 64)));
  file.Serve(input.substr(std::min(eol + 1, input.size())));

  codavert::QueryRequest q;
  if (value.empty()) {
    q.table = true;
  } else {
    q.values = {value};
    q.texts = {value};
    q.names = {value};
    q.hex_bytes = {value};
    q.byte_files = {"-"};
    q.bytes_ebcdic = (static_cast<unsigned char>(value[0]) & 1) != 0;
  }
  const std::size_t columns = codavert::RecordColumns().size();

  const codavert::QueryResult json = Ask(q, Format::kJson, file.dir(), value);
  if ((json.status != 0) != !json.complaints.empty()) Fail("status and reports disagree");
  if (json.status != 0 && json.status != 1) Fail("status is neither 0 nor 1");
  std::size_t records = 0;
  if (!json.output.empty()) {
    const nlohmann::json j = nlohmann::json::parse(json.output, nullptr, false);
    if (j.is_discarded() || !j.is_array()) Fail("JSON does not parse as an array");
    for (const auto& rec : j) {
      if (!rec.is_object() || rec.size() != columns + 1) Fail("a record lacks keys");
      if (!rec["code"].is_number_integer()) Fail("code is not a number");
      for (const codavert::RecordColumn& c : codavert::RecordColumns()) {
        if (!rec[std::string(c.key)].is_string()) Fail("a value is not a string");
      }
    }
    records = j.size();
  }

  const codavert::QueryResult tsv = Ask(q, Format::kTsv, file.dir(), value);
  if (tsv.status != json.status) Fail("TSV and JSON statuses differ");
  if (!tsv.output.empty()) {
    std::size_t lines = 0;
    std::size_t tabs = 0;
    for (char ch : tsv.output) {
      if (ch == '\n') {
        if (tabs != columns) Fail("a TSV line has the wrong number of fields");
        ++lines;
        tabs = 0;
      } else if (ch == '\t') {
        ++tabs;
      }
    }
    if (lines != records + 1 || tsv.output.back() != '\n') Fail("TSV lines and records differ");
  }

  const codavert::QueryResult text = Ask(q, Format::kText, file.dir(), value);
  for (char ch : text.output) {
    const auto b = static_cast<unsigned char>(ch);
    if ((b < 0x20 && ch != '\n') || b == 0x7f) Fail("control character in the text");
  }
  return 0;
}
