// The query's records and formats: the JSON parsed back by a JSON library,
// the TSV split back and compared with it, the readable block and table; the
// table against the value file; the reports of unmatched values and of a
// missing or broken value file.
#include "query/query.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "console/base/utf8.h"
#include "console/model/cp437.h"
#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using testing::ShippedDataDir;
using testing::SplitOn;
using testing::TempDir;

// Runs a query of values alone, leaving texts, bytes and the table at their defaults. The shipped
// directory is only the second place where ascii.val is looked for: a test that keeps a TempDir
// alive and writes its own ascii.val there is answered from that file.
QueryResult Ask(std::vector<std::string> values, Format format = Format::kText) {
  QueryRequest q;
  q.values = std::move(values);
  q.format = format;
  return RunQuery(q, ShippedDataDir());
}

QueryResult AskTable(Format format) {
  QueryRequest q;
  q.table = true;
  q.format = format;
  return RunQuery(q, ShippedDataDir());
}

// The keys every record has, in order.
std::vector<std::string> Keys() {
  // The code is not among RecordColumns(), so it is put in front by hand. The order matters to the
  // TSV test, which joins these keys into the heading it expects.
  std::vector<std::string> keys = {"code"};
  for (const RecordColumn& c : RecordColumns()) keys.emplace_back(c.key);
  return keys;
}

TEST(QueryTest, JsonRecordsParseBackWithTheirValues) {
  const QueryResult r = Ask({"1", "34", "92", "130", "0", "255"}, Format::kJson);
  ASSERT_EQ(r.status, 0);
  const nlohmann::json j = nlohmann::json::parse(r.output);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 6u);
  // The parsed object need not keep the order in which the keys were written, so both lists are
  // sorted before they are compared. This still catches a missing or an extra key; the order is
  // checked through the TSV heading.
  for (const auto& rec : j) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : rec.items()) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> want = Keys();
    std::sort(want.begin(), want.end());
    EXPECT_EQ(keys, want);
  }
  // The code is a JSON number while the fields below it are strings, which is why both 1 and "1"
  // are expected. Octal and binary are padded to their full width, 001 and 00000001.
  const nlohmann::json& one = j[0];
  EXPECT_EQ(one["code"], 1);
  EXPECT_EQ(one["decimal"], "1");
  EXPECT_EQ(one["hex"], "01");
  EXPECT_EQ(one["octal"], "001");
  EXPECT_EQ(one["binary"], "00000001");
  EXPECT_EQ(one["mnemonic"], "SOH");
  EXPECT_EQ(one["control_key"], "^A");
  EXPECT_EQ(one["glyph"], "☺");
  EXPECT_EQ(one["code_point"], "U+263A");
  EXPECT_EQ(one["utf8"], "E2 98 BA");
  EXPECT_EQ(one["html"], "&#x263A;");
  EXPECT_EQ(one["name"], "WHITE SMILING FACE");
  EXPECT_EQ(one["control_code_point"], "U+0001");
  EXPECT_EQ(one["control_name"], "START OF HEADING");
  // Quote and backslash come back whole.
  EXPECT_EQ(j[1]["glyph"], "\"");
  EXPECT_EQ(j[1]["html"], "&quot;");
  EXPECT_EQ(j[2]["glyph"], "\\");
  // What a code lacks is an empty string, not an absent key, so the records keep one shape.
  EXPECT_EQ(j[2]["control_name"], "");
  EXPECT_EQ(j[3]["html"], "&eacute;");
  EXPECT_EQ(j[3]["ebcdic"], "51");
  // Code 0 shows blank and has no HTML reference; 255 is the no-break space.
  EXPECT_EQ(j[4]["glyph"], "");
  EXPECT_EQ(j[4]["html"], "");
  EXPECT_EQ(j[4]["name"], "NULL");
  EXPECT_EQ(j[5]["code_point"], "U+00A0");
  EXPECT_EQ(j[5]["glyph"], "\u00a0");
  EXPECT_EQ(j[5]["html"], "&nbsp;");
}

TEST(QueryTest, WholeTableInJsonAndTsvAgreesAndEachGlyphMatchesItsCodePoint) {
  const QueryResult json = AskTable(Format::kJson);
  const QueryResult tsv = AskTable(Format::kTsv);
  ASSERT_EQ(json.status, 0);
  ASSERT_EQ(tsv.status, 0);
  const nlohmann::json j = nlohmann::json::parse(json.output);
  ASSERT_EQ(j.size(), 256u);
  const std::vector<std::string> lines = SplitOn(tsv.output, '\n');
  ASSERT_EQ(lines.size(), 257u);
  std::string header;
  for (const std::string& k : Keys()) header += (header.empty() ? "" : "\t") + k;
  EXPECT_EQ(lines[0], header);
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const nlohmann::json& rec = j[code];
    EXPECT_EQ(rec["code"], code);
    std::vector<std::string> fields = SplitOn(lines[code + 1], '\t');
    // getline drops an empty last field.
    if (fields.size() + 1 == Keys().size()) fields.emplace_back();
    ASSERT_EQ(fields.size(), Keys().size());
    EXPECT_EQ(fields[0], std::to_string(code));
    // Starts at 1 because field 0 is the code, a number in JSON but text in TSV, and is compared
    // on its own above.
    for (std::size_t i = 1; i < fields.size(); ++i)
      EXPECT_EQ(rec[Keys()[i]], fields[i]) << Keys()[i];
    // The glyph is the code point's character, and utf8 its bytes.
    const auto cp = static_cast<char32_t>(
        std::stoul(rec["code_point"].get<std::string>().substr(2), nullptr, 16));
    // For code 1 the record says "U+263A"; without its first two characters that is 263A, read in
    // base 16.
    EXPECT_EQ(cp, CodePoint(static_cast<std::uint8_t>(code)));
    std::string bytes;
    AppendUtf8(bytes, cp);
    std::string hex;
    for (char ch : bytes) {
      // Room for a blank, two digits and the ending null. The cast to unsigned char below keeps a
      // byte such as E2 from being widened as a negative number and printed as FFFFFFE2.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%s%02X", hex.empty() ? "" : " ",
                    static_cast<unsigned char>(ch));
      hex += buf;
    }
    EXPECT_EQ(rec["utf8"], hex);
    // Code 0 is left out because its glyph is blank, while its code point encodes to a null byte.
    if (code != 0) {
      EXPECT_EQ(rec["glyph"], bytes);
    }
    EXPECT_NE(rec["name"], "");
    EXPECT_EQ(rec["control_name"] != "", code < 32 || code == 127);
    // The three octal digits worked out by hand: 130 gives 130 / 64 = 2, 130 / 8 % 8 = 0 and 130 %
    // 8 = 2, so "202".
    EXPECT_EQ(rec["octal"],
              std::to_string(code / 64) + std::to_string(code / 8 % 8) + std::to_string(code % 8));
  }
}

TEST(QueryTest, OneValueIsABlockAndSeveralALinePerCodeWithin80Columns) {
  EXPECT_EQ(Ask({"U+263A"}).output,
            "Decimal      1\n"
            "Hex          01\n"
            "Octal        001\n"
            "Binary       00000001\n"
            "EBCDIC       01\n"
            "Glyph        ☺\n"
            "Mnemonic     SOH\n"
            "Control key  ^A\n"
            "Code point   U+263A\n"
            "UTF-8        E2 98 BA\n"
            "HTML         &#x263A;\n"
            "Name         WHITE SMILING FACE\n"
            "Control      U+0001 START OF HEADING\n"
            "Picture      ␁\n"
            "C escape     \\x01\n"
            "UTF-16BE     26 3A\n"
            "Definition   communication control: Sent as the first character of a message "
            "heading.\n");
  // A code that is no control code has no Control, Picture or Definition line, but the Mnemonic
  // label stays, with nothing after it, not even blanks.
  EXPECT_EQ(Ask({"A"}).output,
            "Decimal      65\n"
            "Hex          41\n"
            "Octal        101\n"
            "Binary       01000001\n"
            "EBCDIC       C1\n"
            "Glyph        A\n"
            "Mnemonic\n"
            "Control key  A\n"
            "Code point   U+0041\n"
            "UTF-8        41\n"
            "HTML         &#x41;\n"
            "Name         LATIN CAPITAL LETTER A\n"
            "C escape     A\n"
            "UTF-16BE     00 41\n");
  // The lines follow the order of the values, and a range is spread out where it stands, so 65
  // comes before 10.
  EXPECT_EQ(Ask({"U+263A", "A", "0x0A..0x0B"}).output,
            "Dec Hex EBC Chr Mnem Key    Code pt Name\n"
            "  1 01  01  ☺   SOH  ^A     U+263A  WHITE SMILING FACE\n"
            " 65 41  C1  A        A      U+0041  LATIN CAPITAL LETTER A\n"
            " 10 0A  25  ◙   LF   ^J     U+25D9  INVERSE WHITE CIRCLE\n"
            " 11 0B  0B  ♂   VT   ^K     U+2642  MALE SIGN\n");
  // A range alone is lines too.
  EXPECT_EQ(Ask({"A..B"}).output.rfind("Dec Hex", 0), 0u);
  const std::vector<std::string> lines = SplitOn(AskTable(Format::kText).output, '\n');
  ASSERT_EQ(lines.size(), 257u);
  EXPECT_EQ(lines[66], " 65 41  C1  A        A      U+0041  LATIN CAPITAL LETTER A");
  // The longest names are cut to fit.
  EXPECT_EQ(lines[1 + 0xD8],
            "216 D8  --  ╪        Alt216 U+256A  BOX DRAWINGS VERTICAL SINGLE AND HORIZONTAL…");
  // A byte offset used as a column, which works because the heading is plain ASCII. It is 36,
  // which leaves 44 columns for the name in a line of 80.
  const std::size_t name_at = lines[0].find("Name");
  for (const std::string& line : lines) {
    // Counted in characters, since a glyph such as ☺ fills one column but takes three bytes.
    const auto glyphs = testing::Glyphs(line);
    EXPECT_LE(glyphs.size(), 80u) << line;
    if (&line == &lines[0]) continue;
    // Every line's names start in the heading's column.
    ASSERT_GT(glyphs.size(), name_at) << line;
    EXPECT_EQ(glyphs[name_at - 1], " ") << line;
    EXPECT_NE(glyphs[name_at], " ") << line;
  }
}

TEST(QueryTest, LinesStayWithin80ColumnsWhateverTheValueFileHolds) {
  TempDir dir;
  std::string file = testing::ReadFile(ShippedDataDir() + "/ascii.val");
  // Code 65's EBCDIC and control-key views much wider than their columns.
  const std::string a = R"("   65  ","   41  "," 01000001 ","   C1   ",)";
  const std::size_t at = file.find(a);
  ASSERT_NE(at, std::string::npos);
  file.replace(at, a.size(), R"("   65  ","   41  "," 01000001 ","  WIDE EBCDIC VIEW  ",)");
  // The search starts at code 65's row, so that the field changed is that row's control key. The 8
  // below is the length of the quoted field: six characters and two quotes.
  const std::size_t key = file.find(R"("  A   ")", at);
  ASSERT_NE(key, std::string::npos);
  file.replace(key, 8, R"("A control key far wider than six")");
  dir.Write("ascii.val", file);
  // Two values, because one alone would come out as a block instead of lines.
  const QueryResult r = Ask({"A", "B"});
  const std::vector<std::string> lines = SplitOn(r.output, '\n');
  ASSERT_EQ(lines.size(), 3u);
  // The EBCDIC column has 3 places and the key column 6, and the ellipsis takes the last of them,
  // which gives "WI…" and "A con…".
  EXPECT_EQ(lines[1], " 65 41  WI… A        A con… U+0041  LATIN CAPITAL LETTER A");
  for (const std::string& line : lines) EXPECT_LE(testing::Glyphs(line).size(), 80u) << line;
}

TEST(QueryTest, TableIsTheValueFileOfTheCurrentDirectory) {
  TempDir dir;
  std::string file = testing::ReadFile(ShippedDataDir() + "/ascii.val");
  // Code 65 gets a mnemonic of its own and code 66 another EBCDIC view.
  const std::string a = R"("   65  ","   41  "," 01000001 ","   C1   ",)";
  const std::size_t at = file.find(a);
  ASSERT_NE(at, std::string::npos);
  // The first blank field of six characters after the row's start is its mnemonic, as A has none.
  // The new text has the same width, and so has the EBCDIC view replaced below.
  const std::size_t mnem = file.find(R"("      ")", at);
  file.replace(mnem, 8, R"("  QQ  ")");
  const std::size_t b = file.find(R"("   C2   ")");
  file.replace(b, 10, R"("   E7   ")");
  dir.Write("ascii.val", file);
  QueryRequest q;
  q.table = true;
  q.format = Format::kJson;
  const nlohmann::json j = nlohmann::json::parse(RunQuery(q, ShippedDataDir()).output);
  EXPECT_EQ(j[65]["mnemonic"], "QQ");
  EXPECT_EQ(j[66]["ebcdic"], "E7");
  EXPECT_EQ(j[67]["ebcdic"], "C3");
  const nlohmann::json found = nlohmann::json::parse(Ask({"qq", "e:E7"}, Format::kJson).output);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]["code"], 65);
  // The last of the two codes with this EBCDIC view.
  EXPECT_EQ(found[1]["code"], 88);
}

TEST(QueryTest, UnmatchedValuesAreNamedAndTheOthersPrinted) {
  QueryRequest q;
  q.values = {"65", "zz", "066"};
  q.texts = {"Aā"};
  q.format = Format::kTsv;
  const QueryResult r = RunQuery(q, ShippedDataDir());
  EXPECT_EQ(r.status, 1);
  // Values are complained about before texts, each in the order given, and a bad one does not stop
  // those after it.
  ASSERT_EQ(r.complaints.size(), 3u);
  EXPECT_EQ(r.complaints[0].rfind("no code matches 'zz' (the forms: 65 0x41 ", 0), 0u);
  EXPECT_EQ(r.complaints[1], "no code matches '066': decimal runs 0-255, without leading zeros");
  EXPECT_EQ(r.complaints[2], "no code has the character 'ā'");
  const std::vector<std::string> lines = SplitOn(r.output, '\n');
  // The heading, then 65 for the value and 65 again for the A in the text: a code asked for twice
  // is printed twice.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 3), "65\t");
  EXPECT_EQ(lines[2].substr(0, 3), "65\t");
}

TEST(QueryTest, MissingOrShortValueFileIsReportedWithWhereItWasLookedFor) {
  TempDir dir;
  // Read after the TempDir is made, since that changes the current directory the messages name.
  const std::string cwd = std::filesystem::current_path().string();
  QueryRequest q;
  q.values = {"65"};
  QueryResult r = RunQuery(q, dir.path().string() + "/none");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "");
  ASSERT_EQ(r.complaints.size(), 1u);
  EXPECT_EQ(r.complaints[0], "ascii.val: error 53, file not found; looked for in " + cwd +
                                 "/ascii.val, then " + dir.path().string() +
                                 "/none/ascii.val; CODAVERT_DATADIR sets the data directory (make "
                                 "run sets it to the source tree's data)");
  // The file ends after two fields of code 0, too short for a table. The data directory passed
  // still does not exist, so the copy read can only be the current directory's.
  dir.Write("ascii.val", "\"    0  \",\"   00  \"\n");
  r = RunQuery(q, dir.path().string() + "/none");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.complaints.size(), 1u);
  EXPECT_EQ(r.complaints[0].rfind("ascii.val: error 62", 0), 0u) << r.complaints[0];
  EXPECT_NE(r.complaints[0].find("reading " + cwd + "/ascii.val"), std::string::npos)
      << r.complaints[0];
}

}  // namespace
}  // namespace codavert
