// The notations beyond the views: C escapes, HTML references, Unicode names
// and aliases, the control-key view; where one could be read as a form that
// came before, that form wins. Ranges along each notation's scale. Names,
// name searches and ranges checked against Python's unicodedata and codecs
// over all 256 codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "codes/code_table.h"
#include "console/model/cp437.h"
#include "query/query.h"
#include "query/query_value.h"
#include "query/search_by_name.h"
#include "tests/support/program_harness.h"
#include "tests/support/python.h"
#include "tests/support/scripted_console.h"

namespace codavert {
namespace {

using testing::ShippedDataDir;
using testing::ShippedTable;

constexpr std::optional<int> kNone = std::nullopt;

// The codes of a query's TSV answer, in order.
std::vector<int> Codes(const QueryRequest& base) {
  QueryRequest q = base;
  q.format = Format::kTsv;
  return testing::TsvCodes(RunQuery(q, ShippedDataDir()).output);
}

std::vector<int> CodesOfValues(std::vector<std::string> values) {
  QueryRequest q;
  q.values = std::move(values);
  return Codes(q);
}

std::vector<int> ParseInts(const std::string& text) {
  std::vector<int> out;
  std::istringstream in(text);
  for (int v; in >> v;) out.push_back(v);
  return out;
}

TEST(NotationsTest, EachFormFindsItsCodeAndTheEarlierFormWins) {
  struct Case {
    std::string value;
    std::optional<int> code;
  };
  const Case cases[] = {
      // C escapes: bytes, each byte a code.
      {"\\n", 10},
      {"\\t", 9},
      {"\\r", 13},
      {"\\0", 0},
      {"\\a", 7},
      {"\\b", 8},
      {"\\e", 27},
      {"\\f", 12},
      {"\\v", 11},
      {"\\\\", 92},
      {"\\x1b", 27},
      {"\\x1B", 27},
      {"\\xC8", 200},
      {"\\x7", 7},
      {"\\033", 27},
      {"\\377", 255},
      {"\\01", 1},
      // ... and code points, the code whose glyph or control it is.
      {"\\u263A", 1},
      {"\\u263a", 1},
      {"\\u000A", 10},
      {"\\U0001F600", kNone},
      {"\\U00002302", 127},
      {"\\u00C8", kNone},
      // Malformed escapes.
      {"\\x", kNone},
      {"\\x1G", kNone},
      {"\\x123", kNone},
      {"\\400", kNone},
      {"\\8", kNone},
      {"\\u263", kNone},
      {"\\u263A0", kNone},
      {"\\U263A", kNone},
      {"\\q", kNone},
      {"\\nn", kNone},
      // HTML references: every name HTML gives the character, in its case,
      // and numbers.
      {"&amp;", 38},
      {"&lt;", 60},
      {"&hearts;", 3},
      {"&eacute;", 130},
      {"&#65;", 65},
      {"&#x41;", 65},
      {"&#X41;", 65},
      {"&#9786;", 1},
      {"&#10;", 10},
      {"&#x110000;", kNone},
      {"&#200;", kNone},
      {"&AMP;", 38},
      {"&Amp;", kNone},
      {"&amp", kNone},
      {"&;", kNone},
      {"&#;", kNone},
      {"&#x;", kNone},
      {"&nosuch;", kNone},
      // Unicode names and aliases, in any case.
      {"LATIN SMALL LETTER E WITH ACUTE", 130},
      {"latin small letter e with acute", 130},
      {"WHITE SMILING FACE", 1},
      {"escape", 27},
      {"ESCAPE", 27},
      {"NEW LINE", 10},
      {"line feed", 10},
      {"NL", 10},
      {"EOL", 10},
      {"TAB", 9},
      {"SPACE", 32},
      {"ALERT", 7},
      {"DELETE", 127},
      {"NBSP", 255},
      {"NO-BREAK SPACE", 255},
      {"HOUSE", 127},
      {"END OF MEDIUM", 25},
      {"EOM", 25},
      {"LATIN SMALL LETTER", kNone},
      {"LATIN  SMALL LETTER E WITH ACUTE", kNone},
      {"BELL", kNone},
      // The control-key view as printed, in any case.
      {"Alt130", 130},
      {"alt255", 255},
      {"Space", 32},
      {"Sh+'", 34},
      {"Alt256", kNone},
      {"Alt", kNone},
      // Ambiguities: the earlier reading stays.
      {"\\", 92},    // a character, not an escape
      {"&", 38},     // a character, not a reference
      {"SP", 32},    // the mnemonic (and the alias agrees)
      {"BS", 8},     // the mnemonic
      {"EM", 25},    // the mnemonic
      {"A", 65},     // the character, not the control-key view of 65
      {"a", 97},     // the character: the control-key view "a" is 97 too
      {"!", 33},     // the character
      {"FF", 12},    // the mnemonic, not hex
      {"0x1b", 27},  // hex
      {"1Bh", 27},   // hex with a suffix, not a name
  };
  const CodeTable st = ShippedTable();
  for (const Case& c : cases) {
    EXPECT_EQ(FindQueryCode(st, c.value), c.code) << "'" << c.value << "'";
  }
}

TEST(NotationsTest, RangesRunAlongTheirNotationInTheGivenOrder) {
  EXPECT_EQ(CodesOfValues({"0x41..0x45"}), (std::vector<int>{65, 66, 67, 68, 69}));
  EXPECT_EQ(CodesOfValues({"68..65"}), (std::vector<int>{68, 67, 66, 65}));
  EXPECT_EQ(CodesOfValues({"0b1..0b11"}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(CodesOfValues({"0o10..0o11"}), (std::vector<int>{8, 9}));
  EXPECT_EQ(CodesOfValues({"NUL..SOH"}), (std::vector<int>{0, 1}));
  EXPECT_EQ(CodesOfValues({"\\x09..\\n"}), (std::vector<int>{9, 10}));
  EXPECT_EQ(CodesOfValues({"^A..^C"}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(CodesOfValues({"&#65;..&#x42;"}), (std::vector<int>{65, 66}));
  // EBCDIC runs along EBCDIC: C1..C3 are A, B, C.
  EXPECT_EQ(CodesOfValues({"e:C1..e:C3"}), (std::vector<int>{65, 66, 67}));
  // A single place is a range of one; "." is a character.
  EXPECT_EQ(CodesOfValues({"A..A"}), (std::vector<int>{65}));
  EXPECT_EQ(CodesOfValues({"....", "."}), (std::vector<int>{46, 46}));
  // Not ranges: two notations, a missing side, a side that is no value.
  QueryRequest q;
  q.values = {"0x41..66", "A..", "..B", "A..zz", "U+0100..U+0101"};
  const QueryResult r = RunQuery(q, ShippedDataDir());
  EXPECT_EQ(r.output, "");
  ASSERT_EQ(r.complaints.size(), 5u);
  EXPECT_EQ(r.complaints[0],
            "no code matches '0x41..66': the two ends of a range must be of one form");
  EXPECT_EQ(r.complaints[4], "no code lies in the range 'U+0100..U+0101'");
}

TEST(NotationsTest, RangesOfCharactersAndCodePointsAgreeWithPython) {
  const std::string script =
      "import sys\n"
      "for line in open(sys.argv[1]):\n"
      "    a, b = line.split()\n"
      "    a, b = int(a, 16), int(b, 16)\n"
      "    step = 1 if a <= b else -1\n"
      "    out = []\n"
      "    for cp in range(a, b + step, step):\n"
      "        try:\n"
      "            out.append(chr(cp).encode('cp437')[0])\n"
      "        except UnicodeEncodeError:\n"
      "            pass\n"
      "    print(' '.join(map(str, out)))\n";
  const std::string want =
      testing::RunPython(script, "41 5A\n2550 256C\n7A 61\n00A0 00FF\n2500 25FF\n");
  std::istringstream lines(want);
  std::string line;
  for (const char* range :
       {"A..Z", "U+2550..U+256C", "z..a", "U+00A0..U+00FF", "\\u2500..\\u25FF"}) {
    ASSERT_TRUE(std::getline(lines, line)) << want;
    // Python's codec maps 0..31 and 127 to the controls, not to their
    // glyphs (the glyph table's test checks those).
    std::vector<int> got;
    for (int code : CodesOfValues({range})) {
      if (code >= 32 && code != 127) got.push_back(code);
    }
    EXPECT_EQ(got, ParseInts(line)) << range;
  }
}

TEST(NotationsTest, EveryNamePythonGivesACodeFindsThatCode) {
  // Python's cp437 codec gives the characters of 32..126 and 128..255 (its
  // 0..31 and 127 are the controls, whose names the control-name test
  // checks).
  const std::string script =
      "import unicodedata\n"
      "for c in list(range(32, 127)) + list(range(128, 256)):\n"
      "    print(c, unicodedata.name(bytes([c]).decode('cp437')))\n";
  const std::string out = testing::RunPython(script);
  const CodeTable st = ShippedTable();
  std::istringstream in(out);
  int checked = 0;
  for (std::string line; std::getline(in, line);) {
    const int code = std::stoi(line.substr(0, line.find(' ')));
    const std::string name = line.substr(line.find(' ') + 1);
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // A one-letter name would be read as a character first; none is.
    EXPECT_EQ(FindQueryCode(st, name), code) << name;
    EXPECT_EQ(FindQueryCode(st, lower), code) << lower;
    ++checked;
  }
  EXPECT_EQ(checked, 223);
}

TEST(NotationsTest, NameSearchAgreesWithPython) {
  // Python's names of 32..126 and 128..255, and of the controls' aliases
  // through lookup: the codes whose name holds the words, or matches the
  // expression.
  const std::string script =
      "import re, sys, unicodedata\n"
      "names = {c: [unicodedata.name(bytes([c]).decode('cp437'))]\n"
      "         for c in list(range(32, 127)) + list(range(128, 256))}\n"
      "for line in open(sys.argv[1]):\n"
      "    kind, pattern = line.rstrip('\\n').split(' ', 1)\n"
      "    if kind == 'words':\n"
      "        rx = re.compile(r'(^|[ -])' + r'[ -]'.join(map(re.escape, pattern.split())) +"
      " r'($|[ -])', re.I)\n"
      "    else:\n"
      "        rx = re.compile(pattern, re.I)\n"
      "    print(' '.join(str(c) for c in sorted(names) if any(rx.search(n) for n in names[c])))\n";
  struct Case {
    std::string kind, pattern;
  };
  const Case cases[] = {
      {"words", "box drawings double"},
      {"words", "Latin small letter e"},
      {"words", "arrow"},
      {"words", "right-pointing"},
      {"regex", "^greek .* letter (alpha|beta)$"},
      {"regex", "with (acute|grave)"},
      {"regex", "sign$"},
  };
  std::string input;
  for (const Case& c : cases) input += c.kind + " " + c.pattern + "\n";
  std::istringstream want(testing::RunPython(script, input));
  const CodeTable st = ShippedTable();
  for (const Case& c : cases) {
    std::string line;
    ASSERT_TRUE(std::getline(want, line));
    std::vector<int> got;
    for (int code : CodesMatching(st, NamePattern(c.pattern))) {
      if (code >= 32 && code != 127) got.push_back(code);
    }
    EXPECT_EQ(got, ParseInts(line)) << c.pattern;
  }
  EXPECT_EQ(CodesMatching(st, NamePattern("box drawings double")).size(), 11u);
  // The control codes are found by their control names, aliases and
  // mnemonics as well as by their glyphs' names.
  EXPECT_EQ(CodesMatching(st, NamePattern("line feed")), (std::vector<int>{10}));
  EXPECT_EQ(CodesMatching(st, NamePattern("^ESC$")), (std::vector<int>{27}));
  EXPECT_EQ(CodesMatching(st, NamePattern("smiling face")), (std::vector<int>{1, 2}));
  EXPECT_THROW(NamePattern("(unclosed"), std::invalid_argument);
}

}  // namespace
}  // namespace codavert
