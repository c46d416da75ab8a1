// The command-line query.
#include "query/query.h"

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "codes/code_table.h"
#include "codes/search.h"
#include "codes/unicode.h"
#include "codes/view_format.h"
#include "console/base/error.h"
#include "console/base/locale_text.h"
#include "console/files/data_files.h"
#include "console/model/cp437.h"
#include "query/query_value.h"
#include "query/search_by_name.h"
#include "query/unicode_database.h"

namespace codavert {

namespace {

// How many codes an input without one reports one by one; the rest are
// counted in one line.
constexpr int kReportsPerInput = 10;

// The size of the pieces files and standard input are read in.
constexpr std::size_t kPiece = 65536;

// Reports of one input, the first kReportsPerInput one by one.
class Reports {
 public:
  Reports(QueryOutput& out, int& status, std::string input)
      : out_(out), status_(status), input_(std::move(input)) {}
  Reports(const Reports&) = delete;
  Reports& operator=(const Reports&) = delete;
  ~Reports() {
    if (more_ > 0) {
      out_.Complain(std::to_string(more_) + " more in " + input_ + " named no code");
    }
  }
  // A code the input lacks: line() makes its report, only for those shown
  // (a file of unmapped bytes has millions, and only ten are shown).
  template <class Line>
  void Add(const Line& line) {
    status_ = 1;
    if (shown_ < kReportsPerInput) {
      out_.Complain(line());
      ++shown_;
    } else {
      ++more_;
    }
  }

 private:
  QueryOutput& out_;
  int& status_;
  std::string input_;
  int shown_ = 0;
  long long more_ = 0;
};

// What a value that names a character the page lacks is told: "code page 437
// has no U+20AC (EURO SIGN)".
std::string PageLacks(const PcPage& page, char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  std::string out = "code page " + std::string(page.name().number) + " has no " + text;
  if (const std::string name = NameOfCodePoint(cp); !name.empty()) out += " (" + name + ")";
  return out;
}

// What a value that names no code is told.
std::string ValueComplaint(const std::string& value, const std::optional<Reading>& r,
                           const PcPage& page) {
  const std::string head = "no code matches '" + value + "'";
  if (!r) {
    // A name of a character the page lacks is told as its code point is.
    if (const std::optional<char32_t> cp = CodePointNamed(value)) {
      return head + ": " + PageLacks(page, *cp);
    }
    return head + " (" + std::string(ValueForms()) + ")";
  }
  if (r->notation == Notation::kDecimal)
    return head + ": decimal runs 0-255, without leading zeros";
  if (const std::string_view past = PastItsScale(*r); !past.empty()) {
    return head + ": " + std::string(past);
  }
  switch (r->notation) {
    case Notation::kOctal:
      return head + ": octal runs 0o0-0o377";
    case Notation::kHex:
    case Notation::kBinary:
    case Notation::kEbcdic:
      return head + ": no code has this view";
    default:
      break;
  }
  if (NotationScale(r->notation) != Scale::kCodePoint) return head;
  return head + ": " + PageLacks(page, r->value);
}

// What a -x argument that is not bytes in hex is told.
std::string NotHexBytes(const std::string& hex) {
  return "'" + hex + "' is not bytes in hex (4869c8, '48 69 C8', 48:69:c8)";
}

// A page of a query across pages: the code table on it and the facts of
// its records. Neither moves once made (the facts hold the table).
struct PageRun {
  PageRun(const CodeTable& loaded, const PageName& page,
          const std::function<std::vector<Definition>()>& read_definitions)
      : name(page), ebcdic(IsEbcdicPage(page)), table(loaded), facts(table, read_definitions) {
    Pages pages = loaded.pages();
    if (ebcdic) {
      pages.ebcdic = &page;
    } else {
      built.emplace(PcPage::Build(page));
      pages.pc = &*built;
    }
    table.UsePages(pages);
  }
  const PageName& name;
  bool ebcdic;
  std::optional<PcPage> built;
  CodeTable table;
  CodeFacts facts;
};

// One query's run: the tables, the records' writer and the status.
class Run {
 public:
  Run(const QueryRequest& request, const CodeTable& table, const CodeFacts& facts, QueryOutput& out,
      TextLayout layout)
      : request_(request),
        table_(table),
        out_(out),
        writer_(
            facts, request.format, layout, [&out](std::string_view s) { return out.Write(s); },
            Encoder(request)) {}
  // A query across the pages of runs.
  Run(const QueryRequest& request, const CodeTable& table,
      const std::vector<std::unique_ptr<PageRun>>& runs, QueryOutput& out)
      : request_(request),
        table_(table),
        runs_(&runs),
        out_(out),
        writer_(
            PageFactsOf(runs), request.format, [&out](std::string_view s) { return out.Write(s); },
            Encoder(request)) {}

  int status() const { return status_; }
  // The output has failed: the query stops.
  bool Failed() {
    status_ = 1;
    return false;
  }
  // False once the output has failed.
  bool Add(int code, std::size_t page = 0) {
    if (!writer_.Add(code, page)) {
      status_ = 1;
      return false;
    }
    return true;
  }
  // A row saying the page has nothing for what was asked; false once the
  // output has failed.
  bool AddLacking(std::size_t page, const std::string& note) {
    if (!writer_.AddLacking(page, note)) {
      status_ = 1;
      return false;
    }
    return true;
  }
  bool Finish() {
    if (!writer_.Finish()) status_ = 1;
    return status_ == 0;
  }
  void Complain(const std::string& line) {
    status_ = 1;
    out_.Complain(line);
  }

  // A code of the table: in each page across pages.
  bool Table(int code) {
    if (!Across()) return Add(code);
    for (std::size_t i = 0; i < runs_->size(); ++i) {
      if (!Add(code, i)) return false;
    }
    return true;
  }
  bool Value(const std::string& value);
  bool ValueAcross(const std::string& value);
  bool Name(const std::string& pattern, const NamePattern& p);
  bool Bytes(std::string_view bytes, std::int64_t offset, Reports& reports,
             const std::string& input);
  bool HexInput(const std::string& hex);
  bool ByteFile(const std::string& path);
  bool Text(std::string_view text, Reports& reports);
  bool CharacterAcross(std::string_view ch, Reports& reports);
  bool TextArgument(const std::string& text) {
    Reports reports(out_, status_, "the text of --string");
    return Text(text, reports);
  }
  bool TextInput();
  ByteInput& StandardInput();

 private:
  static std::optional<TextEncoding> Encoder(const QueryRequest& r) {
    return TextEncodingFor(r.format, r.codeset);
  }
  static std::vector<PageFacts> PageFactsOf(const std::vector<std::unique_ptr<PageRun>>& runs) {
    std::vector<PageFacts> pages;
    for (const auto& r : runs) pages.push_back({&r->facts, r->name.number});
    return pages;
  }
  using EbcdicTable = std::array<std::optional<int>, 256>;
  // The code of each EBCDIC byte as the EBCDIC field finds it (the last
  // code whose view is the byte's two hex digits in the view's form), made
  // in one pass over the column instead of a search of it per byte.
  static void FillEbcdicCodes(const CodeTable& codes, EbcdicTable& table) {
    table.fill(std::nullopt);
    for (int code = 0; code < 256; ++code) {
      const std::string_view view = codes.ViewText(code + 1, View::kEbcdic);
      const std::size_t at = view.find_first_not_of(' ');
      if (at == std::string_view::npos || at + 2 > view.size()) continue;
      const std::string_view hex = view.substr(at, 2);
      const std::size_t high = kHexDigits.find(hex[0]);
      const std::size_t low = kHexDigits.find(hex[1]);
      if (high == std::string_view::npos || low == std::string_view::npos) continue;
      if (FormatView(View::kEbcdic, hex) != view) continue;
      table[high * 16 + low] = code;
    }
  }
  // The code of each EBCDIC byte, as the EBCDIC field finds it.
  const EbcdicTable& EbcdicCodes() {
    if (!ebcdic_) FillEbcdicCodes(table_, ebcdic_.emplace());
    return *ebcdic_;
  }
  // The same for a page of a query across pages.
  const EbcdicTable& EbcdicCodes(std::size_t page) {
    if (page_ebcdic_.size() < runs_->size()) page_ebcdic_.resize(runs_->size());
    std::optional<EbcdicTable>& table = page_ebcdic_[page];
    if (!table) FillEbcdicCodes((*runs_)[page]->table, table.emplace());
    return *table;
  }
  // Whether the query runs across pages.
  bool Across() const { return runs_ != nullptr; }
  // The answer of one page of a query across pages for a code: the code's
  // row, or the row of a page that lacks it. On an EBCDIC page, a code that
  // the page has no EBCDIC code for is lacking.
  bool AddIn(std::size_t page, int code);
  // The rows of each page for a byte: on a PC page the code (or with
  // --bytes-ebcdic the code of that EBCDIC byte), on an EBCDIC page the code
  // of the byte read in that page.
  bool AddByteAcross(std::uint8_t byte, const std::string& what);
  // A note for a page that has no code for an EBCDIC byte of its own.
  std::string EbcdicByteNote(std::size_t page, std::uint8_t byte);

  const QueryRequest& request_;
  const CodeTable& table_;
  const std::vector<std::unique_ptr<PageRun>>* runs_ = nullptr;
  std::vector<std::optional<EbcdicTable>> page_ebcdic_;
  QueryOutput& out_;
  RecordWriter writer_;
  int status_ = 0;
  std::optional<std::array<std::optional<int>, 256>> ebcdic_;
  std::unique_ptr<ByteInput> standard_input_;
};

// What a range that cannot be run is told ("" when it can): its two ends
// of different forms, or an end past its scale's span.
std::string RangeProblem(const std::string& value, const Range& range) {
  const std::string head = "no code matches '" + value + "': ";
  if (range.from.notation != range.to.notation) {
    return head + "the two ends of a range must be of one form";
  }
  // Both ends are held to one rule, their scale's span.
  for (const auto& [end, which] : {std::pair(range.from, "first"), std::pair(range.to, "second")}) {
    if (const std::string_view past = PastItsScale(end); !past.empty()) {
      return head + "its " + which + " end is out of range (" + std::string(past) + ")";
    }
  }
  return "";
}

bool Run::Value(const std::string& value) {
  if (Across()) return ValueAcross(value);
  const std::optional<Reading> r = ReadValue(table_, value);
  if (r && r->code) return Add(*r->code);
  if (const std::optional<Range> range = ReadRange(table_, value)) {
    if (const std::string problem = RangeProblem(value, *range); !problem.empty()) {
      Complain(problem);
      return true;
    }
    const Notation n = range->from.notation;
    const std::int64_t step = range->from.value <= range->to.value ? 1 : -1;
    bool any = false;
    for (std::int64_t v = range->from.value;; v += step) {
      if (const std::optional<int> code = CodeAt(table_, n, static_cast<std::uint32_t>(v))) {
        any = true;
        if (!Add(*code)) return false;
      }
      if (v == static_cast<std::int64_t>(range->to.value)) break;
    }
    if (!any) Complain("no code lies in the range '" + value + "'");
    return true;
  }
  Complain(ValueComplaint(value, r, *table_.pages().pc));
  return true;
}

// The notations that write a number that is the code itself: on an EBCDIC
// page of a query across pages, a byte of that page.
bool WritesByte(Notation n) {
  return n == Notation::kDecimal || n == Notation::kHex || n == Notation::kBinary ||
         n == Notation::kOctal || n == Notation::kByteEscape;
}

// Whether a character may be shown in a note as itself: not a control.
bool ShowsItself(char32_t cp) {
  return cp >= 0xA0 || (cp >= 0x20 && cp < 0x7F);
}

// What a page lacking a code point is told. The row of an EBCDIC page is a
// record of a code of the PC page: where the PC page lacks the character,
// that page is named.
std::string LacksCodePoint(char32_t cp, const PageRun& page) {
  if (page.ebcdic && !page.table.pages().pc->CodeOf(cp)) {
    return PageLacks(*page.table.pages().pc, cp);
  }
  return "the page lacks " + CodePointText(cp);
}

bool Run::AddIn(std::size_t page, int code) {
  const PageRun& r = *(*runs_)[page];
  if (r.ebcdic && r.table.ViewText(code + 1, View::kEbcdic).find("--") != std::string::npos) {
    const std::optional<char32_t> ch =
        r.table.pages().pc->Character(static_cast<std::uint8_t>(code));
    return AddLacking(page, ch ? LacksCodePoint(*ch, r) : "the page lacks it");
  }
  return Add(code, page);
}

std::string Run::EbcdicByteNote(std::size_t page, std::uint8_t byte) {
  const PageRun& r = *(*runs_)[page];
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X", byte);
  if (!r.ebcdic) return "no code has EBCDIC " + std::string(hex);
  const char32_t ch = CharactersOf(r.name)[byte];
  if (ch == kNoCharacter) return "the page leaves " + std::string(hex) + " undefined";
  std::string glyph;
  if (ShowsItself(ch)) AppendUtf8(glyph, ch);
  return "EBCDIC " + std::string(hex) + " is " + CodePointText(ch) + (glyph.empty() ? "" : " ") +
         glyph + ", which code page " + std::string(r.table.pages().pc->name().number) + " lacks";
}

bool Run::AddByteAcross(std::uint8_t byte, const std::string&) {
  for (std::size_t i = 0; i < runs_->size(); ++i) {
    const bool as_ebcdic = (*runs_)[i]->ebcdic || request_.bytes_ebcdic;
    const std::optional<int> code = as_ebcdic ? EbcdicCodes(i)[byte] : std::optional<int>(byte);
    if (!(code ? AddIn(i, *code) : AddLacking(i, EbcdicByteNote(i, byte)))) return false;
  }
  return true;
}

bool Run::ValueAcross(const std::string& value) {
  // A range that cannot be run is so on every page.
  if (const std::optional<Reading> r = ReadValue(table_, value); !r || !r->code) {
    if (const std::optional<Range> range = ReadRange(table_, value)) {
      if (const std::string problem = RangeProblem(value, *range); !problem.empty()) {
        Complain(problem);
        return true;
      }
    }
  }
  bool read = false;   // some page reads the value
  bool found = false;  // some page has a code for it
  for (std::size_t i = 0; i < runs_->size(); ++i) {
    const PageRun& pr = *(*runs_)[i];
    // On an EBCDIC page a number is a byte of that page.
    const auto in_page = [&](Notation n, int code) -> std::optional<int> {
      if (pr.ebcdic && WritesByte(n)) return EbcdicCodes(i)[static_cast<std::size_t>(code)];
      return code;
    };
    const std::optional<Reading> r = ReadValue(pr.table, value);
    if (r && r->code) {
      read = found = true;
      const std::optional<int> code = in_page(r->notation, *r->code);
      const auto byte = static_cast<std::uint8_t>(*r->code);
      if (!(code ? AddIn(i, *code) : AddLacking(i, EbcdicByteNote(i, byte)))) return false;
      continue;
    }
    if (const std::optional<Range> range = ReadRange(pr.table, value)) {
      read = true;
      const Notation n = range->from.notation;
      const std::int64_t step = range->from.value <= range->to.value ? 1 : -1;
      bool any = false;
      for (std::int64_t v = range->from.value;; v += step) {
        std::optional<int> code = CodeAt(pr.table, n, static_cast<std::uint32_t>(v));
        if (code) code = in_page(n, *code);
        if (code) {
          any = found = true;
          if (!AddIn(i, *code)) return false;
        }
        if (v == static_cast<std::int64_t>(range->to.value)) break;
      }
      if (!any && !AddLacking(i, "no code lies in the range")) return false;
      continue;
    }
    if (r) {
      read = true;
      const bool code_point = NotationScale(r->notation) == Scale::kCodePoint;
      if (!AddLacking(i, code_point ? LacksCodePoint(r->value, pr) : "no code has this view")) {
        return false;
      }
    }
  }
  if (!read) {
    Complain(ValueComplaint(value, std::nullopt, *table_.pages().pc));
  } else if (!found) {
    Complain("no page has a code for '" + value + "'");
  }
  return true;
}

bool Run::Name(const std::string& pattern, const NamePattern& p) {
  if (Across()) {
    bool any = false;
    for (std::size_t i = 0; i < runs_->size(); ++i) {
      const std::vector<int> codes = CodesMatching((*runs_)[i]->table, p);
      any = any || !codes.empty();
      if (codes.empty() && !AddLacking(i, "no name matches")) return false;
      for (int code : codes) {
        if (!AddIn(i, code)) return false;
      }
    }
    if (!any) Complain("no code has a name that matches '" + pattern + "'");
    return true;
  }
  const std::vector<int> codes = CodesMatching(table_, p);
  if (codes.empty()) Complain("no code has a name that matches '" + pattern + "'");
  for (int code : codes) {
    if (!Add(code)) return false;
  }
  return true;
}

bool Run::Bytes(std::string_view bytes, std::int64_t offset, Reports& reports,
                const std::string& input) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (Across()) {
      if (!AddByteAcross(b, input)) return false;
      continue;
    }
    std::optional<int> code = b;
    if (request_.bytes_ebcdic) code = EbcdicCodes()[b];
    if (code) {
      if (!Add(*code)) return false;
    } else {
      reports.Add([&] {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", b);
        return "no code has EBCDIC " + std::string(hex) + " (byte " +
               std::to_string(offset + static_cast<std::int64_t>(i)) + " of " + input + ")";
      });
    }
  }
  return true;
}

bool Run::HexInput(const std::string& hex) {
  const std::optional<std::string> bytes = HexBytes(hex);
  if (!bytes) {
    Complain(NotHexBytes(hex));
    return true;
  }
  Reports reports(out_, status_, "the bytes of -x");
  return Bytes(*bytes, 0, reports, "-x");
}

ByteInput& Run::StandardInput() {
  // An input supplied by the request comes first and is not owned here; otherwise standard input
  // is opened on first use and kept for the life of the run.
  if (request_.standard_input != nullptr) return *request_.standard_input;
  if (!standard_input_) standard_input_ = OpenByteInput(std::string(kStandardInputName));
  return *standard_input_;
}

bool Run::ByteFile(const std::string& path) {
  const std::string name = path == kStandardInputName ? "standard input" : path;
  try {
    std::unique_ptr<ByteInput> file;
    ByteInput* in = nullptr;
    if (path == kStandardInputName) {
      in = &StandardInput();
    } else {
      file = OpenByteInput(path);
      in = file.get();
    }
    // Declared outside the loop so that the limit of ten covers the whole file, not each piece. On
    // a read error it is destroyed before the handler runs, so its closing count precedes the
    // error's own line.
    Reports reports(out_, status_, name);
    std::string piece(kPiece, '\0');
    std::int64_t offset = 0;
    for (;;) {
      // Flushing before each read lets the reader of the output see the records so far while the
      // next read waits for more input.
      if (!out_.Flush()) return Failed();
      const std::size_t n = in->ReadWaiting(piece.data(), piece.size());
      if (n == 0) return true;
      if (!Bytes(std::string_view(piece.data(), n), offset, reports, name)) return false;
      offset += static_cast<std::int64_t>(n);
    }
  } catch (const std::runtime_error& e) {
    // A file that can't be opened or read sets the status to 1, but records already added stay and
    // the next input is still tried.
    Complain(e.what());
    return true;
  }
}

bool Run::Text(std::string_view text, Reports& reports) {
  while (!text.empty()) {
    const std::size_t length = CharacterLength(text, false);
    const std::string_view ch = text.substr(0, length);
    if (Across()) {
      if (!CharacterAcross(ch, reports)) return false;
    } else if (const std::optional<int> code = CharacterCode(ch, *table_.pages().pc)) {
      if (!Add(*code)) return false;
    } else {
      reports.Add([ch] { return "no code has the character '" + std::string(ch) + "'"; });
    }
    text.remove_prefix(length);
  }
  return true;
}

bool Run::CharacterAcross(std::string_view ch, Reports& reports) {
  const Utf8Char decoded = DecodeUtf8(ch);
  if (decoded.kind != Utf8Char::Kind::kCharacter || decoded.length != ch.size()) {
    reports.Add([ch] { return "no code has the character '" + std::string(ch) + "'"; });
    return true;
  }
  bool any = false;
  for (std::size_t i = 0; i < runs_->size(); ++i) {
    const std::optional<int> code = CharacterCode(ch, *(*runs_)[i]->table.pages().pc);
    any = any || code;
    if (!(code ? AddIn(i, *code) : AddLacking(i, LacksCodePoint(decoded.cp, *(*runs_)[i])))) {
      return false;
    }
  }
  if (!any) reports.Add([ch] { return "no page has the character '" + std::string(ch) + "'"; });
  return true;
}

bool Run::TextInput() {
  try {
    CodesetInput in(StandardInput(), request_.codeset);
    Reports reports(out_, status_, "standard input");
    // Holds the bytes of a character split between two reads. If a piece ends after the first byte
    // of a two-byte character, that byte stays here until the next read completes it.
    std::string pending;
    std::string piece(kPiece, '\0');
    for (;;) {
      if (!out_.Flush()) return Failed();
      const std::size_t n = in.ReadWaiting(piece.data(), piece.size());
      pending.append(piece.data(), n);
      // Whole characters only, until the end: the rest may be cut off.
      std::size_t whole = 0;
      while (whole < pending.size()) {
        // While data still arrives, a length of 0 means that the character is incomplete and must
        // wait; after the final read of 0 bytes the flag is false.
        const std::size_t length = CharacterLength(std::string_view(pending).substr(whole), n != 0);
        if (length == 0) break;
        whole += length;
      }
      if (!Text(std::string_view(pending).substr(0, whole), reports)) return false;
      pending.erase(0, whole);
      // Tested only after Text has run, so that bytes still pending at the end of the input are
      // answered too.
      if (n == 0) return true;
    }
  } catch (const std::runtime_error& e) {
    Complain(e.what());
    return true;
  }
}

// Whether the request asks for one code, shown as a block.
bool AsksForOneCode(const QueryRequest& q, const CodeTable& table) {
  if (q.table || q.values.size() != 1 || !q.names.empty() || !q.hex_bytes.empty() ||
      !q.byte_files.empty() || !q.texts.empty()) {
    return false;
  }
  return FindQueryCode(table, q.values[0]).has_value();
}

}  // namespace

// The request's -n patterns compiled, each once: a usage error when one
// cannot be.
std::string CompileNamePatterns(QueryRequest& request) {
  if (request.name_patterns.size() == request.names.size()) return "";
  request.name_patterns.clear();
  for (const std::string& p : request.names) {
    try {
      request.name_patterns.push_back(std::make_shared<const NamePattern>(p));
    } catch (const std::invalid_argument& e) {
      request.name_patterns.clear();
      return "bad pattern '" + p + "' for --name: " + e.what();
    }
  }
  return "";
}

std::string QueryRequestError(QueryRequest& request) {
  if (std::string error = CompileNamePatterns(request); !error.empty()) return error;
  for (const std::string& hex : request.hex_bytes) {
    if (!HexBytes(hex)) return NotHexBytes(hex);
  }
  return "";
}

int RunQuery(const QueryRequest& request, std::string_view data_dir, QueryOutput& out) {
  CodeTable table(request.pages);
  DiskFiles files{std::string(data_dir)};
  try {
    LoadCodeTable(files, table);
  } catch (const ConsoleError& e) {
    out.Complain(ValueFileErrorReport(files, e.number()));
    return 1;
  }
  // The definitions are read once, however many pages ask for them.
  std::optional<std::vector<Definition>> definitions;
  const std::function<std::vector<Definition>()> read_definitions =
      [&files, &definitions]() -> std::vector<Definition> {
    // Without the definitions file the definitions are left empty: the
    // codes themselves are still all there.
    if (!definitions) {
      try {
        definitions = ReadDefinitions(files);
      } catch (const ConsoleError&) {
        definitions.emplace();
      }
    }
    return *definitions;
  };
  const CodeFacts facts(table, read_definitions);
  std::vector<std::unique_ptr<PageRun>> runs;
  for (const PageName* page : request.across) {
    runs.push_back(std::make_unique<PageRun>(table, *page, read_definitions));
  }
  Run run = runs.empty()
                ? Run(request, table, facts, out,
                      AsksForOneCode(request, table) ? TextLayout::kBlock : TextLayout::kLines)
                : Run(request, table, runs, out);
  const auto finish = [&run]() {
    run.Finish();
    return run.status();
  };
  if (request.table) {
    for (int code = 0; code < 256; ++code) {
      if (!run.Table(code)) return 1;
    }
  }
  for (const std::string& v : request.values) {
    if (!run.Value(v)) return 1;
  }
  for (std::size_t i = 0; i < request.names.size(); ++i) {
    const std::string& p = request.names[i];
    // A request not checked by QueryRequestError has its patterns compiled
    // here, each once too.
    std::shared_ptr<const NamePattern> pattern =
        i < request.name_patterns.size() ? request.name_patterns[i] : nullptr;
    try {
      if (!pattern) pattern = std::make_shared<const NamePattern>(p);
    } catch (const std::invalid_argument& e) {
      run.Complain("bad pattern '" + p + "': " + e.what());
      continue;
    }
    if (!run.Name(p, *pattern)) return 1;
  }
  for (const std::string& hex : request.hex_bytes) {
    if (!run.HexInput(hex)) return 1;
  }
  for (const std::string& f : request.byte_files) {
    if (!run.ByteFile(f)) return 1;
  }
  for (const std::string& t : request.texts) {
    if (!(t == kStandardInputName ? run.TextInput() : run.TextArgument(t))) return 1;
  }
  return finish();
}

QueryResult RunQuery(const QueryRequest& request, std::string_view data_dir) {
  QueryResult r;
  // Writes straight into r, and its Write and Flush always succeed, so a status of 1 here comes
  // from a complaint or from the writer itself.
  GatheredOutput out(r);
  r.status = RunQuery(request, data_dir, out);
  return r;
}

}  // namespace codavert
