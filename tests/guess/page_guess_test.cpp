// The guess of a file's code page: paragraphs written for the tests in seven
// languages, encoded by Python's codecs (the iconv program for the pages
// Python lacks) into each page that holds them, put their own page, or one
// that reads them the same, first; plain ASCII and random bytes are said to
// be what they are; counting in pieces changes nothing.
#include "guess/page_guess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/program_harness.h"

namespace codavert {
namespace {

namespace fs = std::filesystem;

const std::vector<PageReading>& Pages() {
  static const std::vector<PageReading> pages = ReadAllPages();
  return pages;
}

Guess GuessOf(std::string_view bytes, std::size_t piece = std::string_view::npos) {
  ByteCounts counts;
  for (std::size_t at = 0; at < bytes.size(); at += piece) counts.Add(bytes.substr(at, piece));
  return GuessPages(counts, Pages());
}

std::string Numbers(const Candidate& c) {
  std::string out;
  for (const PageName* p : c.pages)
    out += std::string(out.empty() ? "" : ",") + std::string(p->number);
  return out;
}

bool Holds(const Candidate& c, std::string_view number) {
  return std::any_of(c.pages.begin(), c.pages.end(),
                     [&](const PageName* p) { return p->number == number; });
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The corpus, written once into a directory of this process (the tests run
// side by side): each file LANGUAGE.PAGE.
const fs::path& CorpusDir() {
  static const testing::TempDir temp;
  static const fs::path dir = [] {
    const fs::path d = temp.path() / "corpus";
    testing::CommandOutput(std::string("'") + PYTHON3 + "' '" + CODAVERT_SOURCE_DIR +
                           "/tests/tools/guess_corpus.py' '" + CODAVERT_SOURCE_DIR +
                           "/tests/guess/paragraphs.txt' '" + d.string() + "'");
    return d;
  }();
  return dir;
}

TEST(PageGuessTest, EveryParagraphOfTheCorpusPutsItsPageFirst) {
  std::vector<std::string> seen;
  for (const fs::directory_entry& e : fs::directory_iterator(CorpusDir())) {
    const std::string name = e.path().filename().string();
    const std::string page = name.substr(name.find('.') + 1);
    const Guess g = GuessOf(ReadWhole(e.path()));
    ASSERT_FALSE(g.candidates.empty()) << name;
    EXPECT_TRUE(g.fits) << name;
    EXPECT_FALSE(g.ascii) << name;
    EXPECT_FALSE(g.utf8) << name;
    EXPECT_TRUE(Holds(g.candidates.front(), page))
        << name << ": first " << Numbers(g.candidates.front()) << " (" << g.candidates.front().score
        << ")";
    seen.push_back(name);
  }
  // Each language in each page of the list that holds it: 35 files.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen.size(), 35U);
  for (const char* must :
       {"Russian.866", "Russian.855", "Greek.869", "Turkish.857", "Hebrew.862", "German.273",
        "French.297", "French.863", "Portuguese.860", "Portuguese.1047", "German.8859-15"}) {
    EXPECT_TRUE(std::binary_search(seen.begin(), seen.end(), must)) << must;
  }
}

// A mainframe file's brackets, braces, cent and not signs, which other
// EBCDIC pages read as letters (871: [A] is ¬A|, {B} is ÞBæ, ¢ is þ): the
// page that reads them as signs in their places comes first.
TEST(PageGuessTest, MainframeSignsInTheirPlacesTellTheirPage) {
  const std::string fixture = std::string(CODAVERT_SOURCE_DIR) + "/tests/guess/mainframe.txt";
  for (const auto& [iconv_name, page] :
       {std::pair{"IBM037", "037"}, std::pair{"IBM500", "500"}, std::pair{"IBM1047", "1047"}}) {
    const std::string bytes = testing::CommandOutput(std::string("iconv -f UTF-8 -t ") +
                                                     iconv_name + " '" + fixture + "'");
    ASSERT_FALSE(bytes.empty()) << iconv_name;
    const Guess g = GuessOf(bytes);
    EXPECT_TRUE(Holds(g.candidates.front(), page))
        << iconv_name << ": first " << Numbers(g.candidates.front());
  }
  // The repository's own sample, iconv's IBM037 of orders.txt.
  const Guess orders =
      GuessOf(ReadWhole(fs::path(CODAVERT_SOURCE_DIR) / "docs/samples/orders.ebcdic"));
  EXPECT_TRUE(Holds(orders.candidates.front(), "037")) << Numbers(orders.candidates.front());
}

TEST(PageGuessTest, PagesThatReadTheFileAlikeAreOneAnswer) {
  const std::string german = ReadWhole(CorpusDir() / "German.850");
  const Guess g = GuessOf(german);
  const Candidate& best = g.candidates.front();
  // 437 and 850 put ä, ö, ü, ß and Ä, Ö, Ü at the same codes; 1252 does not.
  EXPECT_TRUE(Holds(best, "850"));
  EXPECT_TRUE(Holds(best, "437"));
  EXPECT_FALSE(Holds(best, "1252"));
  // No page is in two answers, and every page is in one.
  std::size_t pages = 0;
  for (const Candidate& c : g.candidates) pages += c.pages.size();
  EXPECT_EQ(pages, std::size(kPcPages) + std::size(kEbcdicPages));
  // The sample is the first line with a byte above 0x7F, as the pages read it.
  EXPECT_EQ(best.sample, "Der alte Förster ging jeden Morgen durch den Wald, bevor die Sonne über");
  for (std::size_t i = 1; i < g.candidates.size(); ++i) {
    EXPECT_NE(g.candidates[i].sample, best.sample) << Numbers(g.candidates[i]);
    EXPECT_LE(g.candidates[i].score, g.candidates[i - 1].score);
  }
}

TEST(PageGuessTest, PlainAsciiIsEveryPcPageAlikeAndRandomBytesFitNone) {
  const Guess ascii = GuessOf("A line of plain text.\nAnd another one, with digits: 42.\n");
  EXPECT_TRUE(ascii.ascii);
  EXPECT_EQ(ascii.candidates.front().pages.size(), std::size(kPcPages));

  std::mt19937 random(32);
  std::string noise(20000, '\0');
  for (char& ch : noise) ch = static_cast<char>(random() & 0xFF);
  const Guess g = GuessOf(noise);
  EXPECT_FALSE(g.fits);
  EXPECT_FALSE(g.ascii);
  EXPECT_LT(g.candidates.front().score, kFitScore);

  // Bytes below 0x80 that are no text are no ASCII text either.
  std::string low(2000, '\0');
  for (char& ch : low) ch = static_cast<char>(random() & 0x7F);
  EXPECT_FALSE(GuessOf(low).ascii);

  EXPECT_TRUE(GuessOf("").candidates.empty());
}

// UTF-8 with characters beyond ASCII is told, in any pieces, whatever the
// pages score; bytes that are no UTF-8, or only ASCII, are not.
TEST(PageGuessTest, Utf8TextIsToldAsSuch) {
  // The paragraphs of the corpus, in the UTF-8 they are written in.
  const std::string text = ReadWhole(fs::path(CODAVERT_SOURCE_DIR) / "tests/guess/paragraphs.txt");
  for (std::size_t piece :
       {std::string_view::npos, std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
    const Guess g = GuessOf(text, piece);
    EXPECT_TRUE(g.utf8) << piece;
    EXPECT_FALSE(g.ascii) << piece;
    EXPECT_FALSE(g.candidates.empty()) << piece;
  }
  const Guess orders =
      GuessOf(ReadWhole(fs::path(CODAVERT_SOURCE_DIR) / "docs/samples/orders.txt"));
  EXPECT_TRUE(orders.utf8);
  EXPECT_EQ(orders.utf8_sample, "ORDERS 2026-12-24 PLANT ZÜRICH");

  const struct {
    std::string_view bytes;
    bool utf8;
  } kCases[] = {
      {"Gr\xC3\xBC\xC3\x9F"
       "e aus Z\xC3\xBC"
       "rich\n",
       true},
      {"\xE2\x82\xAC 20, \xF0\x9F\x98\x80\n", true},  // three and four bytes
      {"Z\xC3\xBC"
       "rich, cut off at the end \xE2\x82",
       true},                    // head -c of a file
      {"plain ASCII\n", false},  // every page reads it
      {"Gr\xFC\xDF"
       "e aus Z\xFC"
       "rich\n",
       false},                                                  // Latin-1
      {"\xC3\xBC then a stray \x80\n", false},                  // continuation alone
      {"\xC3\xBC and overlong \xC0\xAF\n", false},              // overlong slash
      {"\xC3\xBC and a surrogate \xED\xA0\x80\n", false},       // UTF-16 half
      {"\xC3\xBC and past the end \xF4\x90\x80\x80\n", false},  // past U+10FFFF
  };
  for (const auto& c : kCases) {
    for (std::size_t piece : {std::string_view::npos, std::size_t{1}, std::size_t{3}}) {
      EXPECT_EQ(GuessOf(c.bytes, piece).utf8, c.utf8) << c.bytes << " in pieces of " << piece;
    }
  }
}

TEST(PageGuessTest, CountingInPiecesGivesTheSameAnswer) {
  const std::string text = ReadWhole(CorpusDir() / "Turkish.857");
  const Guess whole = GuessOf(text);
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
    const Guess g = GuessOf(text, piece);
    ASSERT_EQ(g.candidates.size(), whole.candidates.size()) << piece;
    for (std::size_t i = 0; i < g.candidates.size(); ++i) {
      EXPECT_EQ(g.candidates[i].score, whole.candidates[i].score) << piece;
      EXPECT_EQ(g.candidates[i].pages, whole.candidates[i].pages) << piece;
    }
  }
}

TEST(PageGuessTest, TheSampleLineShowsNoControlAndFitsItsWidth) {
  const PageCharacters cp437 = CharactersOf(kPcPages[0]);
  EXPECT_EQ(SampleLine("plain\nwith \x82t\x82\tand \x1b!\nlast \x82", cp437, 40),
            "with été and \uFFFD!");
  EXPECT_EQ(SampleLine("a\tb\x1b\x82", cp437, 40), "a b\uFFFDé");
  const std::string line = std::string(100, 'x') + "\x82" + std::string(100, 'y');
  const std::string cut = SampleLine(line, cp437, 40);
  EXPECT_NE(cut.find("é"), std::string::npos);
  EXPECT_EQ(cut.substr(0, 3), "…");
  std::size_t chars = 0;
  for (char ch : cut) chars += (ch & 0xC0) != 0x80;
  EXPECT_EQ(chars, 40U);
}

}  // namespace
}  // namespace codavert
