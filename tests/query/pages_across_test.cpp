// Queries across pages (--pages): a byte's row in each page is that page's
// character as an independent source reads it (Python's codecs, the iconv
// program for the pages Python lacks), a character's row its code there or
// a row saying the page lacks it, in records of the same columns as ever.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console/model/code_pages.h"
#include "query/query.h"
#include "query/records.h"
#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using testing::ShippedDataDir;
using testing::SplitOn;

std::vector<const PageName*> AllPages() {
  return ReadPageList("all").pages;
}

QueryResult Across(std::vector<std::string> values, Format format,
                   std::vector<std::string> hex = {}) {
  QueryRequest q;
  q.values = std::move(values);
  q.hex_bytes = std::move(hex);
  q.format = format;
  q.across = AllPages();
  return RunQuery(q, ShippedDataDir());
}

// The independent source's reading of every byte of every page, by page
// number: the code point, none where the page leaves the byte undefined.
std::map<std::string, std::vector<std::optional<char32_t>>> SourceReadings() {
  std::string command = std::string("'") + PYTHON3 + "' '" + CODAVERT_SOURCE_DIR +
                        "/tests/tools/code_page_tables.py'";
  std::map<std::string, std::string> by_iconv;
  for (const PageName* p : AllPages()) {
    std::string codec = p->number == "8859-1"    ? "latin_1"
                        : p->number == "8859-15" ? "iso8859_15"
                                                 : "cp" + std::string(p->number);
    command += " " + codec + "=" + std::string(p->iconv);
    by_iconv[std::string(p->iconv)] = p->number;
  }
  std::map<std::string, std::vector<std::optional<char32_t>>> out;
  for (const std::string& line : SplitOn(testing::CommandOutput(command), '\n')) {
    const std::vector<std::string> f = SplitOn(line, '\t');
    if (f.size() != 258) continue;
    std::vector<std::optional<char32_t>>& chars = out[by_iconv[f[0]]];
    for (std::size_t b = 0; b < 256; ++b) {
      if (f[b + 2] == "-") {
        chars.emplace_back();
      } else {
        chars.emplace_back(static_cast<char32_t>(std::stoul(f[b + 2], nullptr, 16)));
      }
    }
  }
  return out;
}

std::string CodePoint(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

TEST(PagesAcrossTest, AByteIsEachPagesOwnCharacter) {
  const auto source = SourceReadings();
  ASSERT_EQ(source.size(), AllPages().size());
  const std::vector<int> bytes = {0x41, 0x80, 0x9C, 0xA4, 0xC1, 0xE0, 0xFD};
  const QueryResult r = Across({}, Format::kJson, {"41 80 9C A4 C1 E0 FD"});
  const nlohmann::json rows = nlohmann::json::parse(r.output);
  ASSERT_EQ(rows.size(), bytes.size() * AllPages().size());
  std::size_t k = 0;
  int lacking = 0;
  for (int byte : bytes) {
    for (const PageName* page : AllPages()) {
      const nlohmann::json& row = rows[k++];
      SCOPED_TRACE(std::string(page->number) + " byte " + std::to_string(byte));
      const bool ebcdic = IsEbcdicPage(*page);
      EXPECT_EQ(row[ebcdic ? "ebcdic_page" : "codepage"], std::string(page->number));
      const std::optional<char32_t> want = source.at(std::string(page->number))[byte];
      // Controls show the PC's glyphs and C1 controls none: the characters
      // compared are the printable ones.
      if (!want || *want < 0xA0) continue;
      if (row["code"].is_null()) {
        // Only an EBCDIC page's character that page 437 lacks has no row.
        EXPECT_TRUE(ebcdic);
        EXPECT_FALSE(PcPage::Default().CodeOf(*want)) << CodePoint(*want);
        ++lacking;
        continue;
      }
      EXPECT_EQ(row["code_point"], CodePoint(*want));
      if (!ebcdic) {
        EXPECT_EQ(row["code"], byte);
      }
    }
  }
  EXPECT_GT(lacking, 0);
}

TEST(PagesAcrossTest, ACharacterIsItsCodeInEachPageOrThePageLacksIt) {
  const auto source = SourceReadings();
  for (const char32_t cp : {U'é', U'€', U'Ж', U'╬'}) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    SCOPED_TRACE(buf);
    const QueryResult r = Across({buf}, Format::kJson);
    const nlohmann::json rows = nlohmann::json::parse(r.output);
    ASSERT_EQ(rows.size(), AllPages().size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const PageName& page = *AllPages()[i];
      SCOPED_TRACE(page.number);
      const auto& chars = source.at(std::string(page.number));
      std::optional<int> holds;
      for (int b = 0; b < 256; ++b) {
        if (chars[b] == cp) holds = holds.value_or(b);
      }
      if (!IsEbcdicPage(page)) {
        if (holds) {
          EXPECT_EQ(rows[i]["code"], *holds);
        } else {
          EXPECT_TRUE(rows[i]["code"].is_null());
        }
        continue;
      }
      // On an EBCDIC page, the record of the character's code in 437 with
      // its EBCDIC code in the page.
      if (!holds || !PcPage::Default().CodeOf(cp)) {
        EXPECT_TRUE(rows[i]["code"].is_null());
        continue;
      }
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", *holds);
      EXPECT_EQ(rows[i]["ebcdic"], hex);
    }
  }
}

TEST(PagesAcrossTest, TheRecordsKeepTheirColumnsAndALackingPageHasOnlyItsPages) {
  QueryRequest plain;
  plain.values = {"65"};
  plain.format = Format::kTsv;
  const std::string header = SplitOn(RunQuery(plain, ShippedDataDir()).output, '\n')[0];
  const QueryResult tsv = Across({"U+20AC"}, Format::kTsv);
  const std::vector<std::string> lines = SplitOn(tsv.output, '\n');
  EXPECT_EQ(lines[0], header);
  EXPECT_EQ(tsv.status, 0);

  const nlohmann::json rows = nlohmann::json::parse(Across({"U+20AC"}, Format::kJson).output);
  const nlohmann::json& lacking = rows[0];  // 437 has no euro sign
  ASSERT_TRUE(lacking["code"].is_null());
  EXPECT_EQ(lacking.size(), RecordColumns().size() + 1);
  for (const RecordColumn& c : RecordColumns()) {
    const std::string key(c.key);
    if (key == "codepage") {
      EXPECT_EQ(lacking[key], "437");
    } else if (key == "ebcdic_page") {
      EXPECT_EQ(lacking[key], "037");
    } else {
      EXPECT_EQ(lacking[key], "") << key;
    }
  }
  // A value no page holds is the one failure, and a range that cannot be
  // run is told once, as without --pages.
  EXPECT_EQ(Across({"U+4E00"}, Format::kJson).status, 1);
  const QueryResult mixed = Across({"0x41..U+0045"}, Format::kJson);
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(mixed.output, "[]\n");
  ASSERT_EQ(mixed.complaints.size(), 1U);
  EXPECT_NE(mixed.complaints[0].find("one form"), std::string::npos) << mixed.complaints[0];
  // A range across pages: each page its own codes of it.
  const nlohmann::json range = nlohmann::json::parse(Across({"0x41..0x42"}, Format::kJson).output);
  EXPECT_EQ(range.size(), 2 * AllPages().size());
}

TEST(PagesAcrossTest, TheTextIsOneTableWithinEightyColumns) {
  const QueryResult r = Across({"0xC8", "U+20AC"}, Format::kText);
  const std::vector<std::string> lines = SplitOn(r.output, '\n');
  ASSERT_EQ(lines.size(), 1 + 2 * AllPages().size());
  EXPECT_EQ(lines[0].substr(0, 4), "Page");
  for (const std::string& line : lines) {
    std::size_t width = 0;
    for (char ch : line) width += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    EXPECT_LE(width, 80U) << line;
  }
  EXPECT_EQ(lines[1].substr(0, 12), "437     200 ");
  EXPECT_NE(lines[1].find("BOX DRAWINGS DOUBLE UP AND RIGHT"), std::string::npos);
  // The euro sign's row in 437 says the page lacks it.
  const std::string& euro = lines[1 + AllPages().size()];
  EXPECT_EQ(euro.substr(0, 3), "437");
  EXPECT_NE(euro.find("the page lacks U+20AC"), std::string::npos) << euro;
}

TEST(PagesAcrossTest, ListsAreReadWithTheirGroupsOnceEach) {
  EXPECT_EQ(ReadPageList("pc").pages.size(), std::size(kPcPages));
  EXPECT_EQ(ReadPageList("ebcdic,pc").pages.front()->number, "037");
  const ListedPages some = ReadPageList("866,1047,866,pc");
  ASSERT_EQ(some.pages.size(), std::size(kPcPages) + 1);
  EXPECT_EQ(some.pages[0]->number, "866");
  EXPECT_EQ(some.pages[1]->number, "1047");
  EXPECT_TRUE(some.error.empty());
  for (const char* bad : {"", "866,", "999", "pc,cp866x"}) {
    const ListedPages l = ReadPageList(bad);
    EXPECT_FALSE(l.error.empty()) << bad;
    EXPECT_TRUE(l.pages.empty()) << bad;
  }
}

}  // namespace
}  // namespace codavert
