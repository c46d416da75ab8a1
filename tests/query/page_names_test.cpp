// Names on every PC page on offer: every Unicode name and alias of a page's
// characters (its glyphs, and the C1 controls it gives codes to) finds the
// code that shows it, every name the program gives a code is one Python's
// unicodedata looks up to that character, and the name search follows the
// page. Python's codecs and unicodedata, and its own reading of
// NameAliases.txt, are the source.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "codes/unicode.h"
#include "console/files/data_files.h"
#include "console/model/code_pages.h"
#include "query/query_value.h"
#include "query/search_by_name.h"
#include "tests/support/program_harness.h"
#include "tests/support/python.h"

namespace codavert {
namespace {

// Python's codec of each PC page on offer.
struct PageCodec {
  std::string_view page, codec;
};
constexpr PageCodec kCodecs[] = {
    {"437", "cp437"}, {"850", "cp850"},   {"852", "cp852"},      {"855", "cp855"},
    {"857", "cp857"}, {"858", "cp858"},   {"860", "cp860"},      {"861", "cp861"},
    {"862", "cp862"}, {"863", "cp863"},   {"865", "cp865"},      {"866", "cp866"},
    {"869", "cp869"}, {"1252", "cp1252"}, {"8859-1", "latin_1"}, {"8859-15", "iso8859_15"},
};

// The table with a page's glyphs, the page built for the table's lifetime.
struct TableOn {
  explicit TableOn(std::string_view number)
      : page(PcPage::Build(*FindPage(kPcPages, number))), st(Loaded(page)) {}
  static CodeTable Loaded(const PcPage& page) {
    Pages pages;
    pages.pc = &page;
    CodeTable table(pages);
    DiskFiles files(testing::ShippedDataDir());
    LoadCodeTable(files, table);
    return table;
  }
  PcPage page;
  CodeTable st;
};

std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// The character a code stands for on a page, where a name can name it: its
// glyph, or the C1 control the page gives it to (codes 0..31 and 127 are
// left to the control-name tests).
std::optional<char32_t> NamedCharacter(const PcPage& page, std::uint8_t code) {
  if (const auto glyph = page.Glyph(code)) return glyph;
  const auto ch = page.Character(code);
  if (ch && *ch >= 0x80 && *ch < 0xA0) return ch;
  return std::nullopt;
}

TEST(PageNamesTest, EveryNameAndAliasPythonKnowsFindsItsCodeOnEveryPage) {
  // Python decodes each code 32..126 and 128..255 by the page's codec and
  // prints the character's name and every alias NameAliases.txt gives it.
  const std::string script =
      "import sys, unicodedata\n"
      "aliases = {}\n"
      "for line in open('" CODAVERT_NAME_ALIASES
      "'):\n"
      "    if line.strip() and not line.startswith('#'):\n"
      "        cp, alias, kind = line.strip().split(';')\n"
      "        aliases.setdefault(chr(int(cp, 16)), []).append(alias)\n"
      "for line in open(sys.argv[1]):\n"
      "    page, codec = line.split()\n"
      "    for c in list(range(32, 127)) + list(range(128, 256)):\n"
      "        try:\n"
      "            ch = bytes([c]).decode(codec)\n"
      "        except UnicodeDecodeError:\n"
      "            continue\n"
      "        for name in [unicodedata.name(ch, '')] + aliases.get(ch, []):\n"
      "            if name:\n"
      "                print(page, c, ord(ch), name, sep=';')\n";
  std::string input;
  for (const PageCodec& p : kCodecs)
    input += std::string(p.page) + " " + std::string(p.codec) + "\n";
  const std::string out = testing::RunPython(script, input);
  std::istringstream lines(out);
  int checked = 0, c1 = 0;
  std::optional<TableOn> on;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f = testing::SplitOn(line, ';');
    ASSERT_EQ(f.size(), 4u) << line;
    const std::string& page = f[0];
    const std::string& name = f[3];
    const int code = std::stoi(f[1]);
    const auto ch = static_cast<char32_t>(std::stoul(f[2]));
    if (!on || on->page.name().number != page) on.emplace(page);
    SCOPED_TRACE(page + " " + name);
    // The code itself, or a lower one showing the same character: the PC
    // glyphs of 0..31 (¶ and § at 20 and 21) are on every page.
    for (const std::string& given : {name, Lower(name)}) {
      const std::optional<int> found = FindQueryCode(on->st, given);
      ASSERT_TRUE(found.has_value()) << given;
      EXPECT_LE(*found, code) << given;
      EXPECT_EQ(NamedCharacter(on->page, static_cast<std::uint8_t>(*found)).value_or(0), ch)
          << given;
    }
    ++checked;
    if (ch >= 0x80 && ch < 0xA0) ++c1;
  }
  // Every page's 223 codes have at least their name, less those 1252
  // leaves undefined; 8859-1 gives all 32 C1 controls aliases.
  EXPECT_GT(checked, 16 * 223 - 5);
  EXPECT_GE(c1, 32 + 32);
}

TEST(PageNamesTest, EveryNameOfACodeLooksUpToItsCharacterInPython) {
  // The names the program gives each code of each page (its glyph's or C1
  // control's name first, then every alias), and the control name of its
  // record, looked up by Python's unicodedata.
  std::string input;
  int c1_controls = 0;
  for (const PageName& name : kPcPages) {
    const TableOn on(name.number);
    for (int code = 32; code < 256; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      if (code == 127) continue;
      const std::optional<char32_t> ch = NamedCharacter(on.page, c);
      std::vector<std::string> names = NamesOf(on.st, code, false);
      if (!ch) {
        EXPECT_EQ(names, std::vector<std::string>{""}) << name.number << " " << code;
        continue;
      }
      if (*ch >= 0x80 && *ch < 0xA0) {
        ++c1_controls;
        // A C1 control has no glyph, so no glyph name, but its control name.
        EXPECT_EQ(names[0], "");
        ASSERT_GE(names.size(), 2u) << name.number << " " << code;
        EXPECT_EQ(names[1], ControlCharacterName(*ch));
      }
      for (const std::string& n : names) {
        if (!n.empty()) input += std::to_string(*ch) + ";" + n + "\n";
      }
    }
  }
  EXPECT_EQ(c1_controls, 64);  // 8859-1 and 8859-15
  const std::string out = testing::RunPython(
      "import sys, unicodedata\n"
      "bad = 0\n"
      "for line in open(sys.argv[1]):\n"
      "    cp, name = line.rstrip('\\n').split(';')\n"
      "    try:\n"
      "        back = unicodedata.lookup(name)\n"
      "    except KeyError:\n"
      "        back = None\n"
      "    if back != chr(int(cp)):\n"
      "        print(cp, name, repr(back))\n"
      "        bad += 1\n"
      "print('bad', bad)\n",
      input);
  EXPECT_EQ(out, "bad 0\n");
}

TEST(PageNamesTest, NameSearchFollowsThePage) {
  struct Case {
    std::string_view page, pattern;
    std::vector<int> codes;
  };
  const Case cases[] = {
      // The C1 controls of a Latin page, by control name and abbreviation.
      {"8859-1", "next line", {0x85}},
      {"8859-1", "^NEL$", {0x85}},
      {"8859-1", "single shift", {0x8E, 0x8F}},
      {"8859-1", "padding character", {0x80}},
      {"8859-15", "^(CSI|ST|OSC)$", {0x9B, 0x9C, 0x9D}},
      // Where 1252 and 437 show other characters there.
      {"1252", "next line", {}},
      {"437", "^NEL$", {}},
      // The soft hyphen by its abbreviation, where the page has it.
      {"8859-1", "^SHY$", {0xAD}},
      {"850", "^SHY$", {0xF0}},
      {"866", "cyrillic capital letter ya", {0x9F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + std::string(c.pattern));
    const TableOn on(c.page);
    EXPECT_EQ(CodesMatching(on.st, NamePattern(c.pattern)), c.codes);
  }
}

}  // namespace
}  // namespace codavert
