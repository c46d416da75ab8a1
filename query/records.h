// The records a query prints, one per code, and their three formats: an
// aligned block for one code or a line per code, tab-separated values with
// a header line, and a JSON array of objects. Records are written as they
// come, each code's text made once, so that any number of them takes the
// same memory.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/code_table.h"
#include "codes/definitions.h"

namespace codavert {

// What a record is made from: the code table, and the mnemonic definitions,
// read the first time a record needs one (none when ascii.mne cannot be
// read).
class CodeFacts {
 public:
  CodeFacts(const CodeTable& table, std::function<std::vector<Definition>()> read_definitions)
      : table_(table), read_definitions_(std::move(read_definitions)) {}
  const CodeTable& table() const { return table_; }
  // The definition of the code's mnemonic; none when it has none.
  const Definition* DefinitionOf(int code) const;

 private:
  const CodeTable& table_;
  std::function<std::vector<Definition>()> read_definitions_;
  mutable std::optional<std::vector<Definition>> definitions_;
};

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
Record RecordOf(const CodeFacts& facts, int code);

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

// A JSON string of UTF-8 text, in its quotes: quotes, backslashes and
// control characters escaped.
std::string JsonString(std::string_view text);

// How the text format lays records out: every column of one code in a
// block, a line of the first columns per code, or a line per page of a
// query across pages (the page first), within 80 columns.
enum class TextLayout { kBlock, kLines, kPages };

// One page of a query across pages: the facts its records are made from,
// and the page's number as its rows name it.
struct PageFacts {
  const CodeFacts* facts;
  std::string_view page;
};

// How the text format reaches a reader whose terminal is not UTF-8: each
// value's characters that it lacks written as escapes (before the layout
// measures them), then the text turned into its code set.
struct TextEncoding {
  std::function<std::string(std::string_view utf8)> escape_missing;
  std::function<std::string(std::string_view utf8)> encode;
};

// The text encoding a text format needs in the code set of the locale
// (codeset; "" for UTF-8): none for UTF-8, ASCII or another format.
std::optional<TextEncoding> TextEncodingFor(Format format, const std::string& codeset);

// Writes records in a format as they are added. write takes each piece of
// output and says whether it could be written; the text format goes out in
// text_encoding when it is set, else in UTF-8.
class RecordWriter {
 public:
  RecordWriter(const CodeFacts& facts, Format format, TextLayout layout,
               std::function<bool(std::string_view)> write,
               std::optional<TextEncoding> text_encoding = std::nullopt);
  // Records of several pages, each code added with the page it is of; the
  // text format is the page table (TextLayout::kPages).
  RecordWriter(std::vector<PageFacts> pages, Format format,
               std::function<bool(std::string_view)> write,
               std::optional<TextEncoding> text_encoding = std::nullopt);
  // False once the output has failed.
  bool Add(int code, std::size_t page = 0);
  // A row saying that a page has no code for what was asked: note (UTF-8)
  // in the text format; in TSV and JSON a record whose columns are empty
  // but the pages' (the JSON code null).
  bool AddLacking(std::size_t page, std::string_view note);
  // Ends the output (the JSON array's end); false once the output has
  // failed.
  bool Finish();

 private:
  // The text of a code of a page in the format, made the first time.
  const std::string& Piece(int code, std::size_t page);
  bool Put(std::string_view text);
  // What goes before a record: the heading or the separator.
  bool Begin();

  std::vector<PageFacts> pages_;
  Format format_;
  TextLayout layout_;
  std::function<bool(std::string_view)> write_;
  std::optional<TextEncoding> encoding_;
  // The texts made so far, and where each code's of each page stands in
  // them (0: not made yet): small at start, for the one-shot query of one
  // code.
  std::vector<std::string> pieces_;
  std::vector<std::array<std::uint16_t, 256>> piece_of_;
  std::size_t added_ = 0;
  bool failed_ = false;
};

}  // namespace codavert
