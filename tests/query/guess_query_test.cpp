// --guess as the query writes it: the three formats of the ranking, the
// file read from standard input, a file that cannot be read, and the sample
// file of the README as its generator makes it.
#include "query/guess_query.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using testing::SplitOn;

// Runs one guess and hands back the whole result, so a test can look at status, output and
// complaints together. The input is passed on as a bare pointer, so the caller's object has to
// outlive the call; the tests give one only with the file name "-".
QueryResult Guess(const std::string& file, Format format, ByteInput* in = nullptr) {
  GuessRequest g;
  g.file = file;
  g.format = format;
  g.standard_input = in;
  return RunGuess(g);
}

// Built on the source directory set at compile time, so the tests find the sample whatever
// directory they run from.
const std::string kSample = std::string(CODAVERT_SOURCE_DIR) + "/docs/samples/bericht-850.txt";

TEST(GuessQueryTest, TheFormatsRankTheSameAnswers) {
  const QueryResult text = Guess(kSample, Format::kText);
  const QueryResult tsv = Guess(kSample, Format::kTsv);
  const QueryResult json = Guess(kSample, Format::kJson);
  for (const QueryResult* a : {&text, &tsv, &json}) {
    EXPECT_EQ(a->status, 0);
    EXPECT_TRUE(a->complaints.empty());
  }
  // Cutting at the first blank line leaves just the opening paragraph, with its line wrap as part
  // of the expected text.
  EXPECT_EQ(text.output.substr(0, text.output.find("\n\n")),
            "Most likely code page 437 (or 850, 852, 857, 858, 861, 865, which read it the\n"
            "same)");
  for (const std::string& line : SplitOn(text.output, '\n')) {
    std::size_t width = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have the top bits 10 and are skipped,
    // so ü (C3 BC) adds one to the width, not two.
    for (char ch : line) width += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    EXPECT_LE(width, 80U) << line;
  }
  const std::vector<std::string> lines = SplitOn(tsv.output, '\n');
  EXPECT_EQ(lines[0], "codepage\tscore\tsample");
  const nlohmann::json j = nlohmann::json::parse(json.output);
  // The TSV has its heading line on top of the records. A mismatch stops the test here, because
  // the loop reads lines[i + 1] for each JSON record.
  ASSERT_EQ(j.size() + 1, lines.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::vector<std::string> f = SplitOn(lines[i + 1], '\t');
    EXPECT_EQ(j[i]["codepage"], f[0]);
    EXPECT_DOUBLE_EQ(j[i]["score"].get<double>(), std::stod(f[1]));
    EXPECT_EQ(j[i]["sample"], f[2]);
    if (i > 0) {
      // Scores may tie but never rise from one record to the next.
      EXPECT_LE(j[i]["score"].get<double>(), j[i - 1]["score"].get<double>());
    }
  }
  // Pages that read the file alike share one record, their numbers joined by commas.
  EXPECT_EQ(j[0]["codepage"], "437,850,852,857,858,861,865");
  EXPECT_EQ(j[0]["sample"],
            "Die Prüfstände in Halle 2 laufen wieder. Für die große Presse fehlen no…");
}

// A UTF-8 file is said to be one first, in each format, and the pages'
// readings follow as ever.
TEST(GuessQueryTest, Utf8IsSaidFirstAndThePagesFollow) {
  const std::string orders = std::string(CODAVERT_SOURCE_DIR) + "/docs/samples/orders.txt";
  const std::vector<std::string> text = SplitOn(Guess(orders, Format::kText).output, '\n');
  ASSERT_GE(text.size(), 5U);
  EXPECT_EQ(text[0], "UTF-8: the file is UTF-8 text, not in a single-byte page");
  EXPECT_EQ(text[1], "       ORDERS 2026-12-24 PLANT ZÜRICH");
  EXPECT_EQ(text[3], "Score  Pages, and a line of the file as they read it");
  // 1252 reads the two bytes of Ü as Ã and œ.
  EXPECT_EQ(text[5], "       ORDERS 2026-12-24 PLANT ZÃœRICH");

  const std::vector<std::string> tsv = SplitOn(Guess(orders, Format::kTsv).output, '\n');
  EXPECT_EQ(tsv[0], "codepage\tscore\tsample");
  EXPECT_EQ(tsv[1], "utf-8\t100.0\tORDERS 2026-12-24 PLANT ZÜRICH");
  const nlohmann::json j = nlohmann::json::parse(Guess(orders, Format::kJson).output);
  ASSERT_EQ(j.size() + 1, tsv.size());
  EXPECT_EQ(j[0]["codepage"], "utf-8");
  EXPECT_EQ(j[0]["score"], 100.0);
  EXPECT_EQ(j[0]["sample"], "ORDERS 2026-12-24 PLANT ZÜRICH");
  EXPECT_EQ(j[1]["codepage"], "1252");
  EXPECT_EQ(j[1]["sample"], "ORDERS 2026-12-24 PLANT ZÃœRICH");
  // The heading is tsv[0] and the UTF-8 row tsv[1], so tsv[2] pairs with j[1].
  EXPECT_EQ(j[1]["codepage"], SplitOn(tsv[2], '\t')[0]);
}

TEST(GuessQueryTest, StandardInputAndFilesThatCannotBeRead) {
  StringInput in("plain words, nothing more\n", 3);
  const QueryResult a = Guess("-", Format::kText, &in);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.output.substr(0, a.output.find('\n')), "ASCII: every page reads it the same");

  StringInput empty("");
  // Empty input still gives valid JSON, an array without records.
  EXPECT_EQ(Guess("-", Format::kJson, &empty).output, "[]\n");

  // A failed read leaves the output empty and reports through the status and a single complaint,
  // which has to name the path.
  const QueryResult missing = Guess("/nonexistent/file", Format::kText);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output, "");
  ASSERT_EQ(missing.complaints.size(), 1U);
  EXPECT_NE(missing.complaints[0].find("/nonexistent/file"), std::string::npos);
}

TEST(GuessQueryTest, TheSampleFileIsWhatItsGeneratorMakes) {
  testing::TempDir dir;
  const std::string made = (dir.path() / "sample").string();
  // The single quotes keep each path one argument even if it holds spaces.
  testing::CommandOutput(std::string("'") + PYTHON3 + "' '" + CODAVERT_SOURCE_DIR +
                         "/tools/make_guess_sample.py' '" + made + "'");
  // Compared whole, so a change to the generator's output needs the stored sample made anew.
  EXPECT_EQ(testing::ReadFile(made), testing::ReadFile(kSample));
}

}  // namespace
}  // namespace codavert
