// Queries on other code pages: every record of a page against Python's
// codecs and unicodedata, the values read in the chosen pages, and the two
// columns that name the pages.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "console/model/code_pages.h"
#include "query/query.h"
#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using testing::ShippedDataDir;
using testing::SplitOn;

// The pages of a query, built for the test's lifetime.
struct PagesFor {
  PagesFor(std::string_view pc_number, std::string_view ebcdic_number)
      : pc(PcPage::Build(*FindPage(kPcPages, pc_number))) {
    pages.pc = &pc;
    pages.ebcdic = FindPage(kEbcdicPages, ebcdic_number);
  }
  PcPage pc;
  Pages pages;
};

QueryResult Ask(const Pages& pages, std::vector<std::string> values, Format format,
                std::vector<std::string> texts = {}) {
  QueryRequest q;
  q.values = std::move(values);
  q.texts = std::move(texts);
  q.format = format;
  q.pages = pages;
  return RunQuery(q, ShippedDataDir());
}

// What Python says of every code of the pages, by code: the columns of
// tests/tools/page_records.py.
std::map<std::string, std::vector<std::string>> PythonRecords(std::string_view pc,
                                                              std::string_view ebcdic) {
  const std::string command = std::string("'") + PYTHON3 + "' '" + CODAVERT_SOURCE_DIR +
                              "/tests/tools/page_records.py' " + std::string(pc) + " " +
                              std::string(ebcdic);
  std::map<std::string, std::vector<std::string>> records;
  for (const std::string& line : SplitOn(testing::CommandOutput(command), '\n')) {
    std::vector<std::string> fields = SplitOn(line, '\t');
    // The last column may be empty, which SplitOn leaves out.
    fields.resize(7);
    records[fields[0]] = fields;
  }
  return records;
}

TEST(QueryPagesTest, EveryRecordOfAPageIsWhatPythonSaysOfItsCharacter) {
  struct Case {
    std::string_view pc, ebcdic, pc_codec, ebcdic_codec;
  };
  for (const Case& c :
       {Case{"866", "037", "cp866", "cp037"}, Case{"850", "273", "cp850", "cp273"},
        Case{"1252", "500", "cp1252", "cp500"}, Case{"8859-1", "1140", "latin_1", "cp1140"}}) {
    SCOPED_TRACE(std::string(c.pc) + " " + std::string(c.ebcdic));
    const PagesFor pages(c.pc, c.ebcdic);
    QueryRequest q;
    q.table = true;
    q.format = Format::kTsv;
    q.pages = pages.pages;
    const QueryResult r = RunQuery(q, ShippedDataDir());
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> lines = SplitOn(r.output, '\n');
    const std::vector<std::string> header = SplitOn(lines[0], '\t');
    std::map<std::string, std::size_t> column;
    for (std::size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
    const auto python = PythonRecords(c.pc_codec, c.ebcdic_codec);
    ASSERT_EQ(python.size(), 256u - 33u);
    int checked = 0;
    for (std::size_t k = 1; k < lines.size(); ++k) {
      if (lines[k].empty()) continue;
      const std::vector<std::string> got = SplitOn(lines[k], '\t');
      EXPECT_EQ(got[column["codepage"]], c.pc);
      EXPECT_EQ(got[column["ebcdic_page"]], c.ebcdic);
      const auto want = python.find(got[0]);
      if (want == python.end()) continue;  // 0..31 and 127
      SCOPED_TRACE("code " + got[0]);
      std::size_t i = 1;
      for (std::string_view key :
           {"ebcdic", "glyph", "code_point", "utf8", "name", "control_code_point"}) {
        // Python's cp273 has the overline at 0xBC, where glibc (and IBM's
        // table) has the macron: glibc is the program's source.
        if (!(c.ebcdic == "273" && key == "ebcdic" && got[column["code_point"]] == "U+00AF")) {
          EXPECT_EQ(got[column[std::string(key)]], want->second[i]) << key;
        }
        ++i;
      }
      ++checked;
    }
    EXPECT_EQ(checked, 256 - 33);
  }
}

TEST(QueryPagesTest, ValuesAreReadInTheChosenPages) {
  const PagesFor russian("866", "037");
  const PagesFor zos("437", "1047");
  struct Case {
    const Pages& pages;
    std::string value;
    int code;
  };
  const Case cases[] = {
      {russian.pages, "0x80", 0x80}, {russian.pages, "А", 0x80}, {russian.pages, "U+0410", 0x80},
      {russian.pages, "c:я", 0xEF},  {zos.pages, "e:AD", '['},   {zos.pages, "e:BD", ']'},
      {zos.pages, "e:5F", '^'},      {russian.pages, "☺", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const QueryResult r = Ask(c.pages, {c.value}, Format::kJson);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(nlohmann::json::parse(r.output)[0]["code"], c.code);
  }
  // 437 has no Cyrillic, and 037's AD is Ý, which 437 lacks too.
  EXPECT_EQ(Ask(Pages{}, {"А"}, Format::kJson).status, 1);
  EXPECT_EQ(Ask(Pages{}, {"e:AD"}, Format::kJson).status, 1);
  const QueryResult text = Ask(russian.pages, {}, Format::kJson, {"Ая"});
  ASSERT_EQ(text.status, 0);
  EXPECT_EQ(nlohmann::json::parse(text.output)[1]["code"], 0xEF);
}

TEST(QueryPagesTest, ARecordSaysItsPagesAndNamesTheControlsOfAPage) {
  const PagesFor latin1("8859-1", "1047");
  const nlohmann::json j =
      nlohmann::json::parse(Ask(latin1.pages, {"0x85", "0xE9", "1"}, Format::kJson).output);
  ASSERT_EQ(j.size(), 3u);
  // A code the page gives to a C1 control: no glyph, the control's name.
  EXPECT_EQ(j[0]["glyph"], "");
  EXPECT_EQ(j[0]["code_point"], "");
  EXPECT_EQ(j[0]["control_code_point"], "U+0085");
  EXPECT_EQ(j[0]["control_name"], "NEXT LINE");
  EXPECT_EQ(j[0]["codepage"], "8859-1");
  EXPECT_EQ(j[0]["ebcdic_page"], "1047");
  EXPECT_EQ(j[1]["glyph"], "é");
  EXPECT_EQ(j[1]["html"], "&eacute;");
  EXPECT_EQ(j[1]["ebcdic"], "51");
  // Codes 0..31 keep the PC's glyphs.
  EXPECT_EQ(j[2]["glyph"], "☺");
  EXPECT_EQ(j[2]["control_name"], "START OF HEADING");
  // The default pages are named too, after the columns that were there.
  const std::string tsv = Ask(Pages{}, {"65"}, Format::kTsv).output;
  const std::string header = tsv.substr(0, tsv.find('\n'));
  EXPECT_TRUE(header.ends_with("\tdefinition\tcodepage\tebcdic_page")) << header;
  EXPECT_TRUE(tsv.ends_with("\t437\t037\n")) << tsv;
  // A code the page leaves undefined has nothing but its views.
  const PagesFor windows("1252", "037");
  const nlohmann::json undefined =
      nlohmann::json::parse(Ask(windows.pages, {"0x81"}, Format::kJson).output)[0];
  for (const char* key : {"glyph", "code_point", "utf8", "html", "name", "control_code_point"}) {
    EXPECT_EQ(undefined[key], "") << key;
  }
  EXPECT_EQ(undefined["ebcdic"], "--");
}

}  // namespace
}  // namespace codavert
