// The query reader's edges: the suffix hex form against the 0b prefix, one
// rule for both ends of a range and a complaint that names the end, a name
// or reference of a character the page lacks told as its code point is,
// the C1 controls of the 8859 pages by code point, the numeric references
// and C escapes C and HTML allow, and the complaints as they are typed.
// The facts (code points, names, the pages' codes) come from Python.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/model/code_pages.h"
#include "query/query.h"
#include "query/query_value.h"
#include "query/unicode_database.h"
#include "tests/support/program_harness.h"
#include "tests/support/python.h"

namespace codavert {
namespace {

using testing::ShippedDataDir;

// A query of values on a PC page, in TSV.
QueryResult AskOn(std::string_view page_number, std::vector<std::string> values) {
  const PcPage page = PcPage::Build(*FindPage(kPcPages, page_number));
  QueryRequest q;
  q.values = std::move(values);
  q.format = Format::kTsv;
  q.pages.pc = &page;
  return RunQuery(q, ShippedDataDir());
}

std::vector<int> CodesOf(const QueryResult& r) {
  return testing::TsvCodes(r.output);
}

// What Python's codec for the page makes of a character: its byte.
int PythonCode(std::string_view codec, char32_t cp) {
  const std::string out = testing::RunPython("import sys\nprint(chr(" + std::to_string(cp) +
                                             ").encode('" + std::string(codec) + "')[0])\n");
  return std::stoi(out);
}

TEST(QueryReaderTest, ValuesReadAsTheyAreWritten) {
  struct Case {
    std::string value;
    int code;
  };
  const Case cases[] = {
      // The suffix hex form whose digits begin with 0B is hex, not binary.
      {"0B0h", 0xB0},
      {"0b0h", 0xB0},
      {"0bh", 0x0B},
      {"0BFh", 0xBF},
      {"0b1h", 0xB1},
      // The binary prefix still reads binary.
      {"0b1011", 11},
      // Numeric references with leading zeros, as HTML allows.
      {"&#00065;", 65},
      {"&#x0041;", 65},
      {"&#0000000000066;", 66},
      // The C escapes of the quotes and the question mark.
      {"\\'", '\''},
      {"\\\"", '"'},
      {"\\?", '?'},
  };
  std::vector<std::string> values;
  std::vector<int> want;
  for (const Case& c : cases) {
    values.push_back(c.value);
    want.push_back(c.code);
  }
  const QueryResult r = AskOn("437", values);
  EXPECT_EQ(r.complaints, std::vector<std::string>{});
  EXPECT_EQ(CodesOf(r), want);
}

// The README's table of forms holds true: every value its first column
// shows names a code on page 437, and so do the escapes and references its
// second column gives as further examples.
TEST(QueryReaderTest, TheReadmesExamplesOfTheFormsNameCodes) {
  const std::string readme = testing::ReadFile(std::string(CODAVERT_SOURCE_DIR) + "/README.md");
  const std::size_t start = readme.find("| value | form |\n|---|---|\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = readme.find("\n\n", start);
  std::vector<std::string> values;
  std::istringstream rows(readme.substr(start, end - start));
  std::string row;
  std::getline(rows, row);
  std::getline(rows, row);
  while (std::getline(rows, row)) {
    // "| `65`, `5` | decimal ... |": the backticked values of the first cell.
    const std::string first = row.substr(1, row.find(" | ", 1));
    for (std::size_t at = first.find('`'); at != std::string::npos;) {
      const std::size_t close = first.find('`', at + 1);
      values.push_back(first.substr(at + 1, close - at - 1));
      at = first.find('`', close + 1);
    }
  }
  for (const char* more :
       {"U+000A", "&ohm;", "&bullet;", "&NonBreakingSpace;", "&AMP;", "&#00065;", "NEW LINE", "EOL",
        "TAB", "SP", "NBSP", "\\a", "\\e", "\\\\", "\\'", "\\\"", "\\?"}) {
    values.emplace_back(more);
  }
  ASSERT_GT(values.size(), 40u);
  for (const std::string& v : values) {
    const QueryResult r = AskOn("437", {v});
    EXPECT_EQ(r.complaints, std::vector<std::string>{}) << v;
    EXPECT_FALSE(CodesOf(r).empty()) << v;
  }
}

TEST(QueryReaderTest, ComplaintsSayWhatIsWrongAsTyped) {
  struct Case {
    std::string value;
    std::string complaint;
  };
  const Case cases[] = {
      // Both ends of a range held to one rule, the end named.
      {"0..999", "no code matches '0..999': its second end is out of range (decimal runs 0-255)"},
      {"0..256", "no code matches '0..256': its second end is out of range (decimal runs 0-255)"},
      {"300..5", "no code matches '300..5': its first end is out of range (decimal runs 0-255)"},
      {"0o370..0o400",
       "no code matches '0o370..0o400': its second end is out of range (octal runs 0o0-0o377)"},
      {"0x00..0x100",
       "no code matches '0x00..0x100': its second end is out of range (hex runs 0x00-0xFF)"},
      {"0b0..0b100000000",
       "no code matches '0b0..0b100000000': its second end is out of range (binary runs "
       "0b0-0b11111111)"},
      {"e:100..e:0",
       "no code matches 'e:100..e:0': its first end is out of range (EBCDIC runs e:00-e:FF)"},
      {"U+0..U+110000",
       "no code matches 'U+0..U+110000': its second end is out of range (code points run "
       "U+0000-U+10FFFF)"},
      // Alone, a value past its scale says so too.
      {"256", "no code matches '256': decimal runs 0-255, without leading zeros"},
      {"1000", "no code matches '1000': decimal runs 0-255, without leading zeros"},
      {"0x100", "no code matches '0x100': hex runs 0x00-0xFF"},
      {"100h", "no code matches '100h': hex runs 0x00-0xFF"},
      {"U+110000", "no code matches 'U+110000': code points run U+0000-U+10FFFF"},
      // Two forms.
      {"A..0x45", "no code matches 'A..0x45': the two ends of a range must be of one form"},
      {"0x41..66", "no code matches '0x41..66': the two ends of a range must be of one form"},
      // A character the page lacks, by code point.
      {"U+20AC", "no code matches 'U+20AC': code page 437 has no U+20AC (EURO SIGN)"},
      // The forms as they are typed: one backslash each.
      {"\\U000020AC", "no code matches '\\U000020AC': code page 437 has no U+20AC (EURO SIGN)"},
  };
  for (const Case& c : cases) {
    const QueryResult r = AskOn("437", {c.value});
    EXPECT_EQ(r.status, 1) << c.value;
    EXPECT_EQ(CodesOf(r), std::vector<int>{}) << c.value;
    ASSERT_EQ(r.complaints.size(), 1u) << c.value;
    EXPECT_EQ(r.complaints[0], c.complaint);
  }
  // The forms list shows the escapes with one backslash, as they are typed.
  EXPECT_NE(std::string(ValueForms()).find(" \\n \\x1b "), std::string::npos);
}

// Every name HTML5 gives one character finds the code of that character,
// or says which code point the page lacks, on 437 and on 850.
TEST(QueryReaderTest, EveryHtmlNameOfACharacterIsRead) {
  const std::string names = testing::RunPython(
      "import html.entities\n"
      "for name, text in sorted(html.entities.html5.items()):\n"
      "    if name.endswith(';') and len(text) == 1:\n"
      "        def has(codec):\n"
      "            try:\n"
      "                text.encode(codec)\n"
      "                return 1\n"
      "            except UnicodeEncodeError:\n"
      "                return 0\n"
      "        print('&%s %04X %d %d' % (name, ord(text), has('cp437'), has('cp850')))\n");
  for (const char* page : {"437", "850"}) {
    SCOPED_TRACE(page);
    std::vector<std::string> values;
    std::vector<std::string> code_points;
    std::vector<bool> python_has;
    std::istringstream in(names);
    for (std::string value, cp; in >> value >> cp;) {
      int in437 = 0;
      int in850 = 0;
      in >> in437 >> in850;
      values.push_back(value);
      code_points.push_back("U+" + cp);
      python_has.push_back((std::string_view(page) == "437" ? in437 : in850) != 0);
    }
    ASSERT_GT(values.size(), 2000u);
    // Each value alone: its record's code point (the glyph's, or the
    // control's for the control codes) or the complaint of the lack.
    for (std::size_t i = 0; i < values.size(); ++i) {
      const QueryResult r = AskOn(page, {values[i]});
      if (r.complaints.empty()) {
        EXPECT_NE(r.output.find("\t" + code_points[i] + "\t"), std::string::npos)
            << values[i] << " " << r.output;
      } else {
        ASSERT_EQ(r.complaints.size(), 1u) << values[i];
        EXPECT_FALSE(python_has[i]) << r.complaints[0];
        EXPECT_NE(
            r.complaints[0].find(": code page " + std::string(page) + " has no " + code_points[i]),
            std::string::npos)
            << r.complaints[0];
      }
    }
  }
}

// A name, alias or reference of a character the page lacks says which code
// point that is, as the code point itself does; Python's unicodedata gives
// the code point and its name.
TEST(QueryReaderTest, ANameOfACharacterThePageLacksSaysItsCodePoint) {
  const std::vector<std::string> values = {"EURO SIGN",
                                           "BOM",
                                           "GRINNING FACE",
                                           "grinning face",
                                           "\\U0001F600",
                                           "&euro;",
                                           "U+1F600",
                                           "NEXT LINE",
                                           "ZERO WIDTH NO-BREAK SPACE",
                                           "CJK UNIFIED IDEOGRAPH-4E00",
                                           "CJK UNIFIED IDEOGRAPH-9FA5",
                                           "U+3400"};
  std::string input;
  for (const std::string& v : values) input += v + "\n";
  const std::string want = testing::RunPython(
      "import sys, unicodedata, html\n"
      "for v in open(sys.argv[1]).read().splitlines():\n"
      "    if v.startswith('&'):\n"
      "        ch = html.unescape(v)\n"
      "    elif v.startswith('\\\\U'):\n"
      "        ch = chr(int(v[2:], 16))\n"
      "    elif v.startswith('U+'):\n"
      "        ch = chr(int(v[2:], 16))\n"
      "    else:\n"
      "        ch = unicodedata.lookup(v)\n"
      "    name = unicodedata.name(ch, '') or {0x85: 'NEXT LINE'}[ord(ch)]\n"
      "    print(\"no code matches '%s': code page 437 has no U+%04X (%s)\" % (v, ord(ch), "
      "name))\n",
      input);
  std::string got;
  for (const std::string& v : values) {
    const QueryResult r = AskOn("437", {v});
    ASSERT_EQ(r.complaints.size(), 1u) << v;
    got += r.complaints[0] + "\n";
  }
  EXPECT_EQ(got, want);
  // Without the database only the pages' characters are named: another
  // name gets the forms.
  const UnicodeDatabase none{"/nonexistent/UnicodeData.txt", "/nonexistent/NameAliases.txt"};
  EXPECT_EQ(CodePointNamed("EURO SIGN", none), U'\u20AC');
  EXPECT_EQ(CodePointNamed("GRINNING FACE", none), std::nullopt);
  EXPECT_EQ(NameOfCodePoint(0x1F600, none), "");
  EXPECT_EQ(CodePointNamed("GRINNING FACE"), U'\U0001F600');
  // Only what could be a name is looked up.
  EXPECT_EQ(CodePointNamed("GRINNING FACE;So"), std::nullopt);
  EXPECT_EQ(CodePointNamed(""), std::nullopt);
  // A name made of a code point names it only inside its range.
  EXPECT_EQ(CodePointNamed("cjk unified ideograph-9fa5"), U'\u9FA5');  // any case, as names
  EXPECT_EQ(CodePointNamed("CJK UNIFIED IDEOGRAPH-0041"), std::nullopt);
  EXPECT_EQ(CodePointNamed("CJK UNIFIED IDEOGRAPH-"), std::nullopt);
  EXPECT_EQ(CodePointNamed("CJK UNIFIED IDEOGRAPH-4E00", none), std::nullopt);
}

TEST(QueryReaderTest, TheC1ControlsOfAPageAreFoundByTheirCodePoints) {
  for (const char* page : {"8859-1", "8859-15"}) {
    SCOPED_TRACE(page);
    const int code =
        PythonCode(std::string_view(page) == "8859-1" ? "latin-1" : "iso8859-15", 0x85);
    const QueryResult r = AskOn(page, {"NEL", "U+0085", "\\u0085", "&#x85;", "&#133;"});
    EXPECT_EQ(r.complaints, std::vector<std::string>{});
    EXPECT_EQ(CodesOf(r), std::vector<int>(5, code));
  }
  // 437 has no C1 control at all.
  const QueryResult r = AskOn("437", {"U+0085"});
  ASSERT_EQ(r.complaints.size(), 1u);
  EXPECT_NE(r.complaints[0].find(": code page 437 has no U+0085"), std::string::npos)
      << r.complaints[0];
}

TEST(QueryReaderTest, PatternsOfUnboundedTimeOrMemoryAreRefusedOnce) {
  struct Case {
    std::string pattern;
    std::string error;  // "" when it is taken
  };
  const std::string too_large =
      ": it is too large: more than 1024 characters and classes once its repetitions are "
      "written out";
  const Case cases[] = {
      // Back-references: seconds for five, minutes for six.
      {"(a)\\1",
       "bad pattern '(a)\\1' for --name: a back-reference (\\1) is not taken: it "
       "makes the match take exponential time"},
      {"(.*)(.*)(.*)(.*)(.*)\\5\\4\\3\\2\\1",
       "bad pattern '(.*)(.*)(.*)(.*)(.*)\\5\\4\\3\\2\\1' "
       "for --name: a back-reference (\\5) is not "
       "taken: it makes the match take exponential time"},
      // Counted repetitions past 255, or whose product passes the bound.
      {"(.{0,1000}){1000}",
       "bad pattern '(.{0,1000}){1000}' for --name: a repetition of more than 255 is not taken"},
      {"a{256}", "bad pattern 'a{256}' for --name: a repetition of more than 255 is not taken"},
      {"(.{0,200}){200}", "bad pattern '(.{0,200}){200}' for --name" + too_large},
      {"((.?){32}){32}x", "bad pattern '((.?){32}){32}x' for --name" + too_large},
      // Taken: a backslash that escapes a backslash, a digit in a class,
      // repetitions within the bounds, braces that are no repetition.
      {"\\\\1", ""},
      {"[\\1]", ""},
      {"((.?){32}){31}x", ""},
      {"SIGN{1,255}", ""},
      {"[]{]x{2}", ""},
      {"[[:alpha:]]{3}", ""},
  };
  for (const Case& c : cases) {
    QueryRequest q;
    q.names = {c.pattern};
    EXPECT_EQ(QueryRequestError(q), c.error);
    // The pattern checked is the pattern run: compiled once.
    EXPECT_EQ(q.name_patterns.size(), c.error.empty() ? 1u : 0u) << c.pattern;
  }
  // A pattern that was taken finds what Python's re finds.
  QueryRequest q;
  q.names = {"^(LATIN SMALL LETTER ){1}[AE] WITH (GRAVE|ACUTE)$"};
  q.format = Format::kTsv;
  ASSERT_EQ(QueryRequestError(q), "");
  const QueryResult r = RunQuery(q, ShippedDataDir());
  const std::string want = testing::RunPython(
      "import re, unicodedata\n"
      "out = []\n"
      "for c in range(128, 256):\n"
      "    ch = bytes([c]).decode('cp437')\n"
      "    if re.search(r'^(LATIN SMALL LETTER ){1}[AE] WITH (GRAVE|ACUTE)$', "
      "unicodedata.name(ch, ''), re.I):\n"
      "        out.append(str(c))\n"
      "print(' '.join(out))\n");
  std::string got;
  for (int code : CodesOf(r)) got += (got.empty() ? "" : " ") + std::to_string(code);
  EXPECT_EQ(got + "\n", want);
}

}  // namespace
}  // namespace codavert
