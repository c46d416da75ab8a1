// The code pages against an independent source: Python's codecs where Python
// has the page, the iconv program (a process of its own) for the rest; and
// the published tables' well-known codes.
#include "console/model/code_pages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/model/cp437.h"
#include "tests/support/code_page_sources.h"
#include "tests/support/python.h"

namespace codavert {
namespace {

// One page's characters as the independent source decodes its bytes.
struct SourceTable {
  std::string source;  // "python" or "iconv"
  std::array<std::optional<char32_t>, 256> chars;
};

// The independent source's tables of the pages, by iconv name.
std::map<std::string, SourceTable> SourceTables() {
  std::map<std::string, SourceTable> tables;
  std::istringstream lines(testing::CodePageTablesOutput());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string name, field;
    SourceTable t;
    std::getline(in, name, '\t');
    std::getline(in, t.source, '\t');
    for (int b = 0; b < 256 && std::getline(in, field, '\t'); ++b) {
      if (field != "-") t.chars[b] = static_cast<char32_t>(std::stoul(field, nullptr, 16));
    }
    tables[name] = t;
  }
  return tables;
}

// Where Python's codecs and glibc disagree, and glibc (which the program's
// pages come from, and the iconv program shows) is taken: IBM's published
// table of 273 has the macron at 0xBC, as 037 does; Python's cp273 has the
// overline.
struct KnownDifference {
  std::string_view iconv;
  std::uint8_t byte;
  char32_t python;
  char32_t glibc;
};
constexpr KnownDifference kKnownDifferences[] = {{"IBM273", 0xBC, U'\u203E', U'\u00AF'}};

const std::map<std::string, SourceTable>& Tables() {
  static const auto tables = [] {
    auto t = SourceTables();
    for (const KnownDifference& d : kKnownDifferences) {
      SourceTable& table = t[std::string(d.iconv)];
      // The difference is still there, exactly as described.
      if (table.source == "python" && table.chars[d.byte] == d.python)
        table.chars[d.byte] = d.glibc;
    }
    return t;
  }();
  return tables;
}

TEST(CodePagesTest, EveryPcPagesCharactersAreThoseOfTheIndependentSource) {
  for (const PageName& name : kPcPages) {
    SCOPED_TRACE(name.number);
    const auto it = Tables().find(std::string(name.iconv));
    ASSERT_NE(it, Tables().end());
    EXPECT_EQ(it->second.source, "python") << "Python has every PC page";
    const PcPage page = PcPage::Build(name);
    for (int c = 0; c < 256; ++c) {
      const auto code = static_cast<std::uint8_t>(c);
      SCOPED_TRACE(c);
      if (c < 32 || c == 127) {
        // The PC's own glyphs on every page; the character is the control.
        EXPECT_EQ(page.Glyph(code), CodePoint(code));
        EXPECT_EQ(page.Character(code), char32_t(c));
        continue;
      }
      const std::optional<char32_t> expected = it->second.chars[c];
      EXPECT_EQ(page.Character(code), expected);
      const bool c1 = expected && *expected >= 0x80 && *expected < 0xA0;
      EXPECT_EQ(page.Glyph(code), c1 ? std::nullopt : expected);
      if (page.Glyph(code)) {
        EXPECT_EQ(page.CodeOf(*page.Glyph(code)), code);
      }
    }
  }
}

TEST(CodePagesTest, EveryEbcdicColumnGivesTheCodeOfTheSameCharacterInTheIndependentSource) {
  for (const PageName& pc_name : {kPcPages[0], kPcPages[1], kPcPages[11], kPcPages[14]}) {
    const PcPage pc = PcPage::Build(pc_name);
    const SourceTable& pc_table = Tables().at(std::string(pc_name.iconv));
    for (const PageName& e : kEbcdicPages) {
      SCOPED_TRACE(std::string(pc_name.number) + " to " + std::string(e.number));
      const SourceTable& e_table = Tables().at(std::string(e.iconv));
      std::map<char32_t, std::uint8_t> code_of;
      for (int b = 0; b < 256; ++b) {
        if (e_table.chars[b]) code_of[*e_table.chars[b]] = static_cast<std::uint8_t>(b);
      }
      const EbcdicCodes codes = EbcdicCodesOf(pc, e);
      for (int c = 0; c < 256; ++c) {
        std::optional<std::uint8_t> expected;
        if (pc_table.chars[c]) {
          if (const auto it = code_of.find(*pc_table.chars[c]); it != code_of.end()) {
            expected = it->second;
          }
        }
        EXPECT_EQ(codes[c], expected) << "code " << c;
      }
    }
  }
}

TEST(CodePagesTest, TheWellKnownCodesOfThePublishedTables) {
  const PageName& ebcdic1047 = *FindPage(kEbcdicPages, "1047");
  const EbcdicCodes z = EbcdicCodesOf(PcPage::Default(), ebcdic1047);
  EXPECT_EQ(z['['], 0xAD);
  EXPECT_EQ(z[']'], 0xBD);
  EXPECT_EQ(z['^'], 0x5F);
  const EbcdicCodes us = EbcdicCodesOf(PcPage::Default(), kDefaultEbcdicPage);
  EXPECT_EQ(us['['], 0xBA);
  EXPECT_EQ(us['A'], 0xC1);
  const PcPage russian = PcPage::Build(*FindPage(kPcPages, "866"));
  EXPECT_EQ(russian.Glyph(0x80), U'\u0410');
  EXPECT_EQ(russian.CodeOf(U'\u0410'), 0x80);
  // 1252 leaves 0x81 undefined; Latin 1 gives 0x85 to a C1 control.
  const PcPage windows = PcPage::Build(*FindPage(kPcPages, "1252"));
  EXPECT_EQ(windows.Character(0x81), std::nullopt);
  EXPECT_EQ(windows.Glyph(0x81), std::nullopt);
  EXPECT_EQ(windows.Glyph(0x80), U'€');
  const PcPage latin1 = PcPage::Build(*FindPage(kPcPages, "8859-1"));
  EXPECT_EQ(latin1.Character(0x85), U'\u0085');
  EXPECT_EQ(latin1.Glyph(0x85), std::nullopt);
  EXPECT_EQ(latin1.Glyph(0x82), std::nullopt);
  EXPECT_EQ(latin1.CodeOf(U'é'), 0xE9);
}

TEST(CodePagesTest, TheDefaultPageIsTheBuiltInGlyphTable) {
  const PcPage& page = PcPage::Default();
  EXPECT_TRUE(page.IsDefault());
  EXPECT_EQ(&PcPage::Build(kDefaultPcPage).name(), &kDefaultPcPage);
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    EXPECT_EQ(page.Glyph(code), CodePoint(code)) << c;
  }
  EXPECT_FALSE(PcPage::Build(kPcPages[1]).IsDefault());
}

TEST(CodePagesTest, PagesAreFoundByTheNamesUsersWrite) {
  struct Case {
    std::span<const PageName> pages;
    std::string_view name;
    std::string_view number;  // "" for none
  };
  const Case cases[] = {
      {kPcPages, "866", "866"},
      {kPcPages, "cp866", "866"},
      {kPcPages, "IBM866", "866"},
      {kPcPages, "ibm-866", "866"},
      {kPcPages, "CP437", "437"},
      {kPcPages, "0437", "437"},
      {kPcPages, "latin1", "8859-1"},
      {kPcPages, "Latin-9", "8859-15"},
      {kPcPages, "ISO-8859-15", "8859-15"},
      {kPcPages, "iso8859_1", "8859-1"},
      {kPcPages, "ISO_8859-1", "8859-1"},
      {kPcPages, "windows-1252", "1252"},
      {kPcPages, "cp1252", "1252"},
      {kEbcdicPages, "037", "037"},
      {kEbcdicPages, "37", "037"},
      {kEbcdicPages, "IBM037", "037"},
      {kEbcdicPages, "cp037", "037"},
      {kEbcdicPages, "ibm-1047", "1047"},
      {kEbcdicPages, "IBM1140", "1140"},
      // Not pages of that kind, or not pages at all.
      {kPcPages, "1047", ""},
      {kEbcdicPages, "866", ""},
      {kPcPages, "", ""},
      {kPcPages, "8859", ""},
      {kPcPages, "cp", ""},
      {kPcPages, "ibm", ""},
      {kPcPages, "latin2", ""},
      {kPcPages, "86", ""},
      {kPcPages, "8660", ""},
      {kPcPages, "0", ""},
  };
  for (const Case& c : cases) {
    const PageName* page = FindPage(c.pages, c.name);
    EXPECT_EQ(page != nullptr ? page->number : "", c.number) << c.name;
  }
  EXPECT_EQ(PageNumbers(std::span(kPcPages).first(3)), "437 850 852");
}

// The names Python's codecs know denote the page iconv makes of the one
// found: the same codec in Python.
TEST(CodePagesTest, APageNameIsThePageItNamesInPython) {
  const char* names[] = {"cp866",  "IBM866", "latin1",       "ISO-8859-15", "cp850",
                         "IBM037", "cp1140", "windows-1252", "iso8859_1"};
  std::string input;
  for (const char* name : names) {
    const PageName* page = FindPage(kPcPages, name);
    if (page == nullptr) page = FindPage(kEbcdicPages, name);
    ASSERT_NE(page, nullptr) << name;
    input += std::string(name) + " " + std::string(page->iconv) + "\n";
  }
  const std::string script =
      "import codecs, sys\n"
      "for line in open(sys.argv[1]):\n"
      "    a, b = line.split()\n"
      "    if codecs.lookup(a).name != codecs.lookup(b).name:\n"
      "        print(a, b)\n";
  EXPECT_EQ(testing::RunPython(script, input), "");
}

}  // namespace
}  // namespace codavert
