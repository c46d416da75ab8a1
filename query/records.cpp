// Record columns and the three formats.
#include "query/records.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>

#include "codes/unicode.h"
#include "codes/view_format.h"
#include "console/base/locale_text.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

// A view's value as the screen shows it (each byte a code page 437 glyph,
// so no control character is left).
std::string ShownValue(const CodeFacts& f, int code, View v) {
  return Utf8FromCp437(ViewValue(f.table().ViewText(code + 1, v)));
}

// A column, how a code's value is found, and how the text format shows it.
struct ColumnSpec {
  RecordColumn column;
  std::string (*value)(const CodeFacts& f, std::uint8_t code);
  // The text format's value, when it differs from the value.
  std::string (*readable)(const CodeFacts& f, std::uint8_t code) = nullptr;
  // The text block leaves its line out when the value is empty.
  bool block_skips_empty = false;
  // Only TSV and JSON have the column: the text formats leave it out.
  bool machine_only = false;
};

// The C1 control a PC page gives a code to; none for any other code.
std::optional<char32_t> C1Control(const CodeTable& table, std::uint8_t code) {
  const std::optional<char32_t> ch = table.pages().pc->Character(code);
  if (!ch || *ch < 0x80 || *ch >= 0xA0) return std::nullopt;
  return ch;
}

std::string ControlCodePoint(const CodeFacts& f, std::uint8_t code) {
  if (const auto c1 = C1Control(f.table(), code)) return CodePointText(*c1);
  return ControlName(code).empty() ? "" : CodePointText(code);
}

std::string ControlNameOf(const CodeFacts& f, std::uint8_t code) {
  if (const auto c1 = C1Control(f.table(), code)) return std::string(ControlCharacterName(*c1));
  return std::string(ControlName(code));
}

// The code's glyph in the chosen page as a code point; none where it has
// no glyph.
std::optional<char32_t> Glyph(const CodeFacts& f, std::uint8_t code) {
  return f.table().pages().pc->Glyph(code);
}

std::string GlyphCodePoint(const CodeFacts& f, std::uint8_t code) {
  const auto cp = Glyph(f, code);
  return cp ? CodePointText(*cp) : "";
}
std::string GlyphUtf8Bytes(const CodeFacts& f, std::uint8_t code) {
  const auto cp = Glyph(f, code);
  return cp ? Utf8Bytes(*cp) : "";
}
std::string GlyphHtml(const CodeFacts& f, std::uint8_t code) {
  const auto cp = Glyph(f, code);
  return cp ? HtmlReferenceOf(*cp) : "";
}
std::string GlyphNameOf(const CodeFacts& f, std::uint8_t code) {
  const auto cp = Glyph(f, code);
  return cp ? std::string(CharacterName(*cp)) : "";
}
std::string GlyphUtf16Bytes(const CodeFacts& f, std::uint8_t code) {
  const auto cp = Glyph(f, code);
  return cp ? Utf16BeBytes(*cp) : "";
}

// The definitions file is shown on the screen as code page 437.
std::string WholeDefinition(const CodeFacts& f, std::uint8_t code) {
  const Definition* d = f.DefinitionOf(code);
  return d != nullptr ? Utf8FromCp437(DefinitionText(*d)) : "";
}

std::string ShortDefinition(const CodeFacts& f, std::uint8_t code) {
  const Definition* d = f.DefinitionOf(code);
  if (d == nullptr) return "";
  const std::string group = DefinitionGroup(*d);
  return Utf8FromCp437((group.empty() ? "" : group + ": ") + FirstSentence(*d));
}

// clang-format off
constexpr ColumnSpec kColumns[] = {
    {{"decimal", "Decimal"},       [](const CodeFacts& f, std::uint8_t c) { return ShownValue(f, c, View::kDecimal); }},
    {{"hex", "Hex"},               [](const CodeFacts& f, std::uint8_t c) { return ShownValue(f, c, View::kHex); }},
    {{"octal", "Octal"},           [](const CodeFacts&, std::uint8_t c) { return OctalText(c); }},
    {{"binary", "Binary"},         [](const CodeFacts& f, std::uint8_t c) { return ShownValue(f, c, View::kBinary); }},
    {{"ebcdic", "EBCDIC"},         [](const CodeFacts& f, std::uint8_t c) { return ShownValue(f, c, View::kEbcdic); }},
    {{"glyph", "Glyph"},           [](const CodeFacts& f, std::uint8_t c) { return GlyphText(*f.table().pages().pc, c); }},
    {{"mnemonic", "Mnemonic"},     [](const CodeFacts& f, std::uint8_t c) { return ShownValue(f, c, View::kMnemonic); }},
    {{"control_key", "Control key"}, [](const CodeFacts& f, std::uint8_t c) { return ShownValue(f, c, View::kControl); }},
    {{"code_point", "Code point"}, GlyphCodePoint},
    {{"utf8", "UTF-8"},            GlyphUtf8Bytes},
    {{"html", "HTML"},             GlyphHtml},
    {{"name", "Name"},             GlyphNameOf},
    {{"control_code_point", "Control"}, ControlCodePoint},
    {{"control_name", "Control name"}, ControlNameOf},
    {{"control_picture", "Picture"}, [](const CodeFacts&, std::uint8_t c) { return ControlPicture(c); }, nullptr, true},
    {{"c_escape", "C escape"},     [](const CodeFacts&, std::uint8_t c) { return CEscape(c); }},
    {{"utf16be", "UTF-16BE"},      GlyphUtf16Bytes},
    {{"definition", "Definition"}, WholeDefinition, ShortDefinition, true},
    {{"codepage", "Code page"},    [](const CodeFacts& f, std::uint8_t) { return std::string(f.table().pages().pc->name().number); }, nullptr, false, true},
    {{"ebcdic_page", "EBCDIC page"}, [](const CodeFacts& f, std::uint8_t) { return std::string(f.table().pages().ebcdic->number); }, nullptr, false, true},
};
// clang-format on

constexpr std::size_t Column(std::string_view key) {
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    if (kColumns[i].column.key == key) return i;
  }
  return std::size(kColumns);
}

// The control character's code point and name, which the text block shows
// on one line.
constexpr std::size_t kControlCodePointColumn = Column("control_code_point");
constexpr std::size_t kControlNameColumn = Column("control_name");
static_assert(kControlNameColumn == kControlCodePointColumn + 1);

// The columns of the text format's line per code, each cut to its width;
// the last takes what is left of 80 columns. The views a person reads
// first: the others are in the block, TSV and JSON.
struct LineColumn {
  std::size_t column;
  std::string_view heading;
  std::size_t width;
  bool right_aligned;
};
constexpr std::size_t kLineWidth = 80;
constexpr LineColumn kLineColumns[] = {
    {Column("decimal"), "Dec", 3, true},         {Column("hex"), "Hex", 3, false},
    {Column("ebcdic"), "EBC", 3, false},         {Column("glyph"), "Chr", 3, false},
    {Column("mnemonic"), "Mnem", 4, false},      {Column("control_key"), "Key", 6, false},
    {Column("code_point"), "Code pt", 7, false}, {Column("name"), "Name", 0, false},
};
// The page table of a query across pages: the row's page first (no column
// of the records: TSV and JSON tell the pages apart by codepage and
// ebcdic_page), then the code in the page and its character.
constexpr std::size_t kPageColumn = std::size(kColumns);
constexpr LineColumn kPageLineColumns[] = {
    {kPageColumn, "Page", 7, false},    {Column("decimal"), "Dec", 3, true},
    {Column("hex"), "Hex", 3, false},   {Column("ebcdic"), "EBC", 3, false},
    {Column("glyph"), "Chr", 3, false}, {Column("code_point"), "Code pt", 7, false},
    {Column("name"), "Name", 0, false},
};
using LineColumns = std::span<const LineColumn>;

// Width of a UTF-8 text on a terminal: its characters (every glyph here
// takes one column).
std::size_t Width(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

// The text cut to at most width characters, the last one "…" when cut.
std::string Cut(std::string_view text, std::size_t width) {
  if (Width(text) <= width) return std::string(text);
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((text[i] & 0xC0) != 0x80 && ++chars == width) break;
    out += text[i];
  }
  return out + "…";
}

void Pad(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  out.append(width > Width(text) ? width - Width(text) : 0, ' ');
}

void TrimLineEnd(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

// A value as the text format shows it, in the reader's characters.
std::string Readable(const CodeFacts& f, std::size_t column, std::uint8_t code,
                     const std::optional<TextEncoding>& encoding) {
  const ColumnSpec& c = kColumns[column];
  const std::string value = (c.readable != nullptr ? c.readable : c.value)(f, code);
  return encoding ? encoding->escape_missing(value) : value;
}

std::string TextBlock(const CodeFacts& f, std::uint8_t code,
                      const std::optional<TextEncoding>& encoding) {
  // "Control name" is shown on the "Control" line, without a label.
  std::size_t label_width = 0;
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    if (i != kControlNameColumn && !kColumns[i].machine_only)
      label_width = std::max(label_width, Width(kColumns[i].column.label));
  }
  std::string out;
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    if (i == kControlNameColumn || kColumns[i].machine_only) continue;
    std::string value = Readable(f, i, code, encoding);
    if (i == kControlCodePointColumn) {
      if (value.empty()) continue;
      // Appended in two steps: GCC 12 warns (-Wrestrict, a false alarm) on
      // " " + a temporary string in an optimised build.
      value += ' ';
      value += Readable(f, kControlNameColumn, code, encoding);
    } else if (value.empty() && kColumns[i].block_skips_empty) {
      continue;
    }
    std::string line;
    Pad(line, kColumns[i].column.label, label_width + 2);
    line += value;
    TrimLineEnd(line);
    out += line + '\n';
  }
  return out;
}

// The line layout: each column's text padded to its width, and the last
// cut to what is left of the line. An escape wider than its column pushes
// the rest of the line to the right, as little as it can.
std::string Line(LineColumns columns, const std::vector<std::string>& texts) {
  std::string line;
  std::size_t at = 0;     // the line's width so far
  std::size_t start = 0;  // where the column starts when nothing pushes it
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const LineColumn& c = columns[i];
    const std::size_t left =
        std::max(start, at) < kLineWidth ? kLineWidth - std::max(start, at) : 1;
    const std::size_t width = c.width != 0 ? c.width : left;
    const std::string text = c.width != 0 ? texts[i] : Cut(texts[i], width);
    std::size_t begin = std::max(start, at);
    if (c.right_aligned && Width(text) < width) begin += width - Width(text);
    line.append(begin - at, ' ');
    line += text;
    at = begin + Width(text);
    start += width + 1;
    if (at >= start) start = at + 1;
  }
  TrimLineEnd(line);
  return line + '\n';
}

std::string LineHeading(LineColumns columns) {
  std::vector<std::string> headings;
  for (const LineColumn& c : columns) headings.emplace_back(c.heading);
  return Line(columns, headings);
}

// A line of a code; page is the text of the page column, where the columns
// have one.
std::string TextLine(const CodeFacts& f, std::uint8_t code,
                     const std::optional<TextEncoding>& encoding, LineColumns columns,
                     std::string_view page = {}) {
  std::vector<std::string> texts;
  for (const LineColumn& c : columns) {
    // A column of a fixed width is cut to it before its escapes are written;
    // the last is cut to what is left of the line.
    std::string text =
        c.column == kPageColumn ? std::string(page) : Readable(f, c.column, code, std::nullopt);
    if (c.width != 0) text = Cut(text, c.width);
    texts.push_back(encoding ? encoding->escape_missing(text) : text);
  }
  return Line(columns, texts);
}

// The page table's line of a page that has no code for what was asked.
std::string LackingLine(std::string_view page, std::string_view note,
                        const std::optional<TextEncoding>& encoding) {
  std::vector<std::string> texts;
  for (const LineColumn& c : kPageLineColumns) {
    std::string text;
    if (c.column == kPageColumn) text = page;
    if (c.column == Column("decimal")) text = "--";
    if (c.width == 0) text = note;
    texts.push_back(encoding ? encoding->escape_missing(text) : text);
  }
  return Line(kPageLineColumns, texts);
}

std::string TsvHeader() {
  std::string out = "code";
  for (const ColumnSpec& c : kColumns) {
    out += '\t';
    out += c.column.key;
  }
  return out + '\n';
}

// A record's line; a lacking page's record has no code.
std::string TsvLine(const Record& r, bool has_code = true) {
  std::string out = has_code ? std::to_string(r.code) : "";
  for (const std::string& v : r.values) {
    out += '\t';
    out += v;
  }
  return out + '\n';
}

}  // namespace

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

namespace {

std::string JsonObject(const Record& r, bool has_code = true) {
  std::string out = "{\"code\": " + (has_code ? std::to_string(r.code) : "null");
  for (std::size_t i = 0; i < r.values.size(); ++i) {
    out += ", " + JsonString(kColumns[i].column.key) + ": " + JsonString(r.values[i]);
  }
  return out + "}";
}

}  // namespace

const Definition* CodeFacts::DefinitionOf(int code) const {
  const std::string_view view = table_.ViewText(code + 1, View::kMnemonic);
  if (ViewValue(view).empty()) return nullptr;
  // The definition screen's name.
  const std::string_view name = MnemonicName(view);
  if (name.empty()) return nullptr;
  if (!definitions_)
    definitions_ = read_definitions_ ? read_definitions_() : std::vector<Definition>{};
  for (const Definition& d : *definitions_) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

const std::vector<RecordColumn>& RecordColumns() {
  static const std::vector<RecordColumn> columns = [] {
    std::vector<RecordColumn> v;
    for (const ColumnSpec& c : kColumns) v.push_back(c.column);
    return v;
  }();
  return columns;
}

Record RecordOf(const CodeFacts& facts, int code) {
  Record r{code, {}};
  for (const ColumnSpec& c : kColumns)
    r.values.push_back(c.value(facts, static_cast<std::uint8_t>(code)));
  return r;
}

namespace {

// The record of a page that has no code for what was asked: the columns
// that name the pages, the rest empty; it is written without its code.
Record LackingRecord(const CodeFacts& facts) {
  Record r{0, {}};
  for (const ColumnSpec& c : kColumns)
    r.values.push_back(c.machine_only ? c.value(facts, 0) : std::string());
  return r;
}

}  // namespace

std::optional<TextEncoding> TextEncodingFor(Format format, const std::string& codeset) {
  if (format != Format::kText || CodesetIsUtf8OrAscii(codeset)) return std::nullopt;
  auto writer = std::make_shared<CodesetWriter>(codeset);
  return TextEncoding{[writer](std::string_view utf8) { return writer->EscapeMissing(utf8); },
                      [writer](std::string_view utf8) { return writer->Convert(utf8); }};
}

std::optional<Format> ParseFormat(std::string_view name) {
  for (const FormatName& f : kFormatNames) {
    if (f.name == name) return f.format;
  }
  return std::nullopt;
}

RecordWriter::RecordWriter(const CodeFacts& facts, Format format, TextLayout layout,
                           std::function<bool(std::string_view)> write,
                           std::optional<TextEncoding> text_encoding)
    : pages_{PageFacts{&facts, {}}},
      format_(format),
      layout_(layout),
      write_(std::move(write)),
      encoding_(std::move(text_encoding)),
      piece_of_(1) {}

RecordWriter::RecordWriter(std::vector<PageFacts> pages, Format format,
                           std::function<bool(std::string_view)> write,
                           std::optional<TextEncoding> text_encoding)
    : pages_(std::move(pages)),
      format_(format),
      layout_(TextLayout::kPages),
      write_(std::move(write)),
      encoding_(std::move(text_encoding)),
      piece_of_(pages_.size()) {}

bool RecordWriter::Put(std::string_view text) {
  if (!failed_ && !write_(text)) failed_ = true;
  return !failed_;
}

const std::string& RecordWriter::Piece(int code, std::size_t page) {
  std::uint16_t& at = piece_of_[page][static_cast<std::size_t>(code)];
  if (at != 0) return pieces_[at - 1u];
  const CodeFacts& facts = *pages_[page].facts;
  const auto c = static_cast<std::uint8_t>(code);
  std::string piece;
  switch (format_) {
    case Format::kTsv:
      piece = TsvLine(RecordOf(facts, code));
      break;
    case Format::kJson:
      piece = JsonObject(RecordOf(facts, code));
      break;
    case Format::kText:
      switch (layout_) {
        case TextLayout::kBlock:
          piece = TextBlock(facts, c, encoding_);
          break;
        case TextLayout::kLines:
          piece = TextLine(facts, c, encoding_, kLineColumns);
          break;
        case TextLayout::kPages:
          piece = TextLine(facts, c, encoding_, kPageLineColumns, pages_[page].page);
          break;
      }
      if (encoding_) piece = encoding_->encode(piece);
      break;
  }
  pieces_.push_back(std::move(piece));
  at = static_cast<std::uint16_t>(pieces_.size());
  return pieces_.back();
}

bool RecordWriter::Begin() {
  if (failed_) return false;
  const bool first = added_++ == 0;
  switch (format_) {
    case Format::kTsv:
      return !first || Put(TsvHeader());
    case Format::kJson:
      return Put(first ? "[\n  " : ",\n  ");
    case Format::kText:
      if (first && layout_ != TextLayout::kBlock) {
        const std::string heading =
            LineHeading(layout_ == TextLayout::kPages ? LineColumns(kPageLineColumns)
                                                      : LineColumns(kLineColumns));
        return Put(encoding_ ? encoding_->encode(heading) : heading);
      }
      return first || layout_ != TextLayout::kBlock || Put("\n");
  }
  return false;
}

bool RecordWriter::Add(int code, std::size_t page) {
  return Begin() && Put(Piece(code, page));
}

bool RecordWriter::AddLacking(std::size_t page, std::string_view note) {
  if (!Begin()) return false;
  const CodeFacts& facts = *pages_[page].facts;
  switch (format_) {
    case Format::kTsv:
      return Put(TsvLine(LackingRecord(facts), false));
    case Format::kJson:
      return Put(JsonObject(LackingRecord(facts), false));
    case Format::kText: {
      const std::string line = LackingLine(pages_[page].page, note, encoding_);
      return Put(encoding_ ? encoding_->encode(line) : line);
    }
  }
  return false;
}

bool RecordWriter::Finish() {
  if (format_ == Format::kJson) return Put(added_ == 0 ? "[]\n" : "\n]\n");
  if (format_ == Format::kTsv && added_ == 0) return Put(TsvHeader());
  return !failed_;
}

}  // namespace codavert
