// Record columns and the three formats.
#include "query/records.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "codes/unicode.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

// A view's text as the screen shows it (each byte a code page 437 glyph,
// so no control character is left), without the spaces around the value.
std::string ViewValue(const State& st, int code, View v) {
  std::string_view text = st.ViewText(code + 1, v);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  return Utf8FromCp437(text);
}

// A column and how a code's value is found.
struct ColumnSpec {
  RecordColumn column;
  std::string (*value)(const State& st, std::uint8_t code);
};

// The C1 control a PC page gives a code to; none for any other code.
std::optional<char32_t> C1Control(const State& st, std::uint8_t code) {
  const std::optional<char32_t> ch = st.pages.pc->Character(code);
  if (!ch || *ch < 0x80 || *ch >= 0xA0) return std::nullopt;
  return ch;
}

std::string ControlCodePoint(const State& st, std::uint8_t code) {
  if (const auto c1 = C1Control(st, code)) return CodePointText(*c1);
  return ControlName(code).empty() ? "" : CodePointText(code);
}

std::string ControlNameOf(const State& st, std::uint8_t code) {
  if (const auto c1 = C1Control(st, code)) return std::string(CharacterName(*c1));
  return std::string(ControlName(code));
}

// The code's glyph in the chosen page as a code point; none where it has
// no glyph.
std::optional<char32_t> Glyph(const State& st, std::uint8_t code) {
  return st.pages.pc->Glyph(code);
}

std::string GlyphCodePoint(const State& st, std::uint8_t code) {
  const auto cp = Glyph(st, code);
  return cp ? CodePointText(*cp) : "";
}
std::string GlyphUtf8Bytes(const State& st, std::uint8_t code) {
  const auto cp = Glyph(st, code);
  return cp ? Utf8Bytes(*cp) : "";
}
std::string GlyphHtml(const State& st, std::uint8_t code) {
  const auto cp = Glyph(st, code);
  return cp ? HtmlReferenceOf(*cp) : "";
}
std::string GlyphNameOf(const State& st, std::uint8_t code) {
  const auto cp = Glyph(st, code);
  return cp ? std::string(CharacterName(*cp)) : "";
}

// clang-format off
constexpr ColumnSpec kColumns[] = {
    {{"decimal", "Decimal"},       [](const State& st, std::uint8_t c) { return ViewValue(st, c, View::kDecimal); }},
    {{"hex", "Hex"},               [](const State& st, std::uint8_t c) { return ViewValue(st, c, View::kHex); }},
    {{"octal", "Octal"},           [](const State&, std::uint8_t c) { return OctalText(c); }},
    {{"binary", "Binary"},         [](const State& st, std::uint8_t c) { return ViewValue(st, c, View::kBinary); }},
    {{"ebcdic", "EBCDIC"},         [](const State& st, std::uint8_t c) { return ViewValue(st, c, View::kEbcdic); }},
    {{"glyph", "Glyph"},           [](const State& st, std::uint8_t c) { return GlyphText(*st.pages.pc, c); }},
    {{"mnemonic", "Mnemonic"},     [](const State& st, std::uint8_t c) { return ViewValue(st, c, View::kMnemonic); }},
    {{"control_key", "Control key"}, [](const State& st, std::uint8_t c) { return ViewValue(st, c, View::kControl); }},
    {{"code_point", "Code point"}, GlyphCodePoint},
    {{"utf8", "UTF-8"},            GlyphUtf8Bytes},
    {{"html", "HTML"},             GlyphHtml},
    {{"name", "Name"},             GlyphNameOf},
    {{"control_code_point", "Control"}, ControlCodePoint},
    {{"control_name", "Control name"}, ControlNameOf},
    {{"codepage", "Code page"},    [](const State& st, std::uint8_t) { return std::string(st.pages.pc->name().number); }},
    {{"ebcdic_page", "EBCDIC page"}, [](const State& st, std::uint8_t) { return std::string(st.pages.ebcdic->number); }},
};
// clang-format on

// Columns the readable formats show together on one line: the control
// character's code point and name.
constexpr std::size_t kControlCodePointColumn = 12;
static_assert(kColumns[kControlCodePointColumn].column.key == "control_code_point");
static_assert(kColumns[kControlCodePointColumn + 1].column.key == "control_name");
// The columns after them, the pages, show in TSV and JSON only.
constexpr std::size_t kReadableColumns = kControlCodePointColumn + 2;
static_assert(kColumns[kReadableColumns].column.key == "codepage");

// Width of a UTF-8 text on a terminal: its characters (every glyph here
// takes one column).
std::size_t Width(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

void Pad(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  out.append(width > Width(text) ? width - Width(text) : 0, ' ');
}

void TrimLineEnd(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

// The readable columns of a record: the control character's code point and
// name joined as one.
std::vector<std::string> ReadableValues(const Record& r) {
  std::vector<std::string> v(r.values.begin(), r.values.begin() + kControlCodePointColumn);
  std::string control = r.values[kControlCodePointColumn];
  if (!control.empty()) control += " " + r.values[kControlCodePointColumn + 1];
  v.push_back(control);
  return v;
}

std::string TextBlocks(const std::vector<Record>& records) {
  std::size_t width = 0;
  for (std::size_t i = 0; i <= kControlCodePointColumn; ++i) {
    width = std::max(width, Width(kColumns[i].column.label));
  }
  std::string out;
  for (const Record& r : records) {
    if (!out.empty()) out += '\n';
    const std::vector<std::string> values = ReadableValues(r);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i == kControlCodePointColumn && values[i].empty()) continue;
      std::string line;
      Pad(line, kColumns[i].column.label, width + 2);
      line += values[i];
      TrimLineEnd(line);
      out += line + '\n';
    }
  }
  return out;
}

std::string TextTable(const std::vector<Record>& records) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> heading;
  for (std::size_t i = 0; i <= kControlCodePointColumn; ++i) {
    heading.emplace_back(kColumns[i].column.label);
  }
  rows.push_back(heading);
  for (const Record& r : records) rows.push_back(ReadableValues(r));
  std::vector<std::size_t> widths(heading.size(), 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) Pad(line, row[i], widths[i] + 2);
    TrimLineEnd(line);
    out += line + '\n';
  }
  return out;
}

std::string Tsv(const std::vector<Record>& records) {
  std::string out = "code";
  for (const ColumnSpec& c : kColumns) out += "\t" + std::string(c.column.key);
  out += '\n';
  for (const Record& r : records) {
    out += std::to_string(r.code);
    for (const std::string& v : r.values) out += "\t" + v;
    out += '\n';
  }
  return out;
}

// A JSON string: quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (b < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", b);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string Json(const std::vector<Record>& records) {
  std::string out = "[";
  for (std::size_t k = 0; k < records.size(); ++k) {
    const Record& r = records[k];
    out += k == 0 ? "\n  {" : ",\n  {";
    out += "\"code\": " + std::to_string(r.code);
    for (std::size_t i = 0; i < r.values.size(); ++i) {
      out += ", " + JsonString(kColumns[i].column.key) + ": " + JsonString(r.values[i]);
    }
    out += "}";
  }
  return out + (records.empty() ? "]\n" : "\n]\n");
}

}  // namespace

const std::vector<RecordColumn>& RecordColumns() {
  static const std::vector<RecordColumn> columns = [] {
    std::vector<RecordColumn> v;
    for (const ColumnSpec& c : kColumns) v.push_back(c.column);
    return v;
  }();
  return columns;
}

Record RecordOf(const State& st, int code) {
  Record r{code, {}};
  for (const ColumnSpec& c : kColumns)
    r.values.push_back(c.value(st, static_cast<std::uint8_t>(code)));
  return r;
}

std::optional<Format> ParseFormat(std::string_view name) {
  for (const FormatName& f : kFormatNames) {
    if (f.name == name) return f.format;
  }
  return std::nullopt;
}

std::string FormatRecords(const std::vector<Record>& records, Format format, bool as_table) {
  switch (format) {
    case Format::kTsv:
      return Tsv(records);
    case Format::kJson:
      return Json(records);
    case Format::kText:
      break;
  }
  return as_table ? TextTable(records) : TextBlocks(records);
}

}  // namespace codavert
