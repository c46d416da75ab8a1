// The records a query prints, one per code, and their three formats: an
// aligned block per code (or a line per code, for the whole table), tab-
// separated values with a header line, and a JSON array of objects.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/state.h"

namespace codavert {

// One code's record: the value of every column (the columns of
// RecordColumns), as UTF-8; "" where the code has none.
struct Record {
  int code = 0;
  std::vector<std::string> values;
};

// One column of the records.
struct RecordColumn {
  // The TSV header and JSON key.
  std::string_view key;
  // Its label in the readable formats.
  std::string_view label;
};

// The columns, in their order.
const std::vector<RecordColumn>& RecordColumns();

// The record of a code: the views from the code table as the screen shows
// them (without the spaces of their fixed forms), and the Unicode columns.
Record RecordOf(const State& st, int code);

enum class Format { kText, kTsv, kJson };

// A format and its --format name.
struct FormatName {
  std::string_view name;
  Format format;
};
// Every format, in the order a usage error lists them.
inline constexpr FormatName kFormatNames[] = {
    {"text", Format::kText}, {"tsv", Format::kTsv}, {"json", Format::kJson}};

// The format of a --format value, by its name in kFormatNames.
std::optional<Format> ParseFormat(std::string_view name);

// The records in a format; as_table asks for the line-per-code layout of
// the text format.
std::string FormatRecords(const std::vector<Record>& records, Format format, bool as_table);

}  // namespace codavert
