// Command-line values: every form and prefix to its code, the lone digit,
// either case, values out of range or malformed, characters code page 437
// lacks; the last match winning as on the screen; and the same code found by
// a value and by the entry field it stands for.
#include "query/query_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codes/code_table.h"
#include "console/model/cp437.h"
#include "screens/entry.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"

namespace codavert {
namespace {

using testing::ShippedDataDir;
using testing::ShippedTable;
using testing::TempDir;

constexpr std::optional<int> kNone = std::nullopt;

TEST(QueryValueTest, EachFormFindsItsCode) {
  struct Case {
    std::string value;
    std::optional<int> code;
  };
  const Case cases[] = {
      // Decimal, read as the decimal field reads it.
      {"65", 65},
      {"0", 0},
      {"255", 255},
      {"5", 5},
      {"256", kNone},
      {"065", kNone},
      {"1000", kNone},
      {"-1", kNone},
      {" 65", kNone},
      {"6 5", kNone},
      // Hex, with a prefix or the assembler's suffix.
      {"0x41", 65},
      {"0X41", 65},
      {"0xa", 10},
      {"0x0A", 10},
      {"0xff", 255},
      {"0x041", kNone},
      {"0x", kNone},
      {"0xg1", kNone},
      {"41h", 65},
      {"41H", 65},
      {"0FFh", 255},
      {"1ah", 26},
      {"FFh", kNone},
      {"100h", kNone},
      // Binary and octal.
      {"0b1000001", 65},
      {"0B1", 1},
      {"0b11111111", 255},
      {"0b111111111", kNone},
      {"0b2", kNone},
      {"0b", kNone},
      {"0o101", 65},
      {"0O7", 7},
      {"0o001", 1},
      {"0o377", 255},
      {"0o400", kNone},
      {"0o8", kNone},
      {"0o0101", kNone},
      {"0o", kNone},
      // EBCDIC (code page 037).
      {"e:C1", 65},
      {"E:c1", 65},
      {"e:F0", 48},
      {"e:40", 32},
      {"e:", kNone},
      {"e:C1C1", kNone},
      // Characters, as typed (UTF-8).
      {"A", 65},
      {"a", 97},
      {"é", 130},
      {"c:é", 130},
      {"c:5", 53},
      {"c:c", 99},
      {"^", 94},
      {"░", 176},
      {"Ā", kNone},
      {"c:Ā", kNone},
      {"c:", kNone},
      {"c:ab", kNone},
      {"\xc3", kNone},
      {"\xff", kNone},
      {"\xc0\x81", kNone},
      // Mnemonics, in any case; codes above 128 have none.
      {"ESC", 27},
      {"esc", 27},
      {"nul", 0},
      {"NuL", 0},
      {"DC1", 17},
      {"SP", 32},
      {"m:SP", 32},
      {"M:lf", 10},
      {"DEL", 127},
      {"m:XYZ", kNone},
      {"m:", kNone},
      {"ESCX", kNone},
      {"ab", kNone},
      // Control keys.
      {"^[", 27},
      {"^a", 1},
      {"^A", 1},
      {"^@", 0},
      {"^?", 127},
      {"^_", 31},
      {"^1", kNone},
      {"^AB", kNone},
      // Code points: the code whose glyph it is.
      {"U+263A", 1},
      {"u+263a", 1},
      {"U+0041", 65},
      {"U+41", 65},
      {"U+00E9", 130},
      {"U+2302", 127},
      {"U+00A0", 255},
      {"U+0000", 0},
      {"U+0100", kNone},
      {"U+110000", kNone},
      {"U+", kNone},
      {"U+12345678", kNone},
      {"U+zz", kNone},
      // Nothing at all.
      {"", kNone},
  };
  const CodeTable st = ShippedTable();
  for (const Case& c : cases) {
    EXPECT_EQ(FindQueryCode(st, c.value), c.code) << "'" << c.value << "'";
  }
}

TEST(QueryValueTest, EveryCodeIsFoundByEachOfItsViews) {
  const CodeTable st = ShippedTable();
  for (int code = 0; code < 256; ++code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02x", code);
    EXPECT_EQ(FindQueryCode(st, buf), code) << buf;
    std::snprintf(buf, sizeof buf, "0o%o", code);
    EXPECT_EQ(FindQueryCode(st, buf), code) << buf;
    std::string bin = "0b";
    for (int b = 7; b >= 0; --b) bin += ((code >> b) & 1) ? '1' : '0';
    EXPECT_EQ(FindQueryCode(st, bin), code) << bin;
    EXPECT_EQ(FindQueryCode(st, std::to_string(code)), code);
    std::snprintf(buf, sizeof buf, "U+%04X",
                  static_cast<unsigned>(CodePoint(static_cast<std::uint8_t>(code))));
    EXPECT_EQ(FindQueryCode(st, buf), code) << buf;
  }
}

TEST(QueryValueTest, ValuesAreSearchedInTheValueFileAndTheLastMatchWins) {
  TempDir dir;
  dir.Write("ascii.val", testing::SharedViewsFile());
  ScriptedConsole con;
  CodeTable st;
  LoadCodeTable(con.files(), st);
  EXPECT_EQ(FindQueryCode(st, "e:C1"), 200);
  EXPECT_EQ(FindQueryCode(st, "abc"), 128);
  EXPECT_EQ(FindQueryCode(st, "m:ABC"), 128);
  // Mnemonics are searched among codes 0..128 only, as on the screen.
  EXPECT_EQ(FindQueryCode(st, "m:XYZ"), kNone);
  // This file has no decimal views: a number finds nothing.
  EXPECT_EQ(FindQueryCode(st, "65"), kNone);
  // Characters and code points do not depend on the file.
  EXPECT_EQ(FindQueryCode(st, "A"), 65);
  EXPECT_EQ(FindQueryCode(st, "U+263A"), 1);
}

TEST(QueryValueTest, ValueAndEntryFieldFindTheSameCode) {
  struct Case {
    void (*enter)(Console&, Session&);
    std::string typed;   // keys typed into the field
    std::string prefix;  // the value's prefix for the same view
  };
  const Case cases[] = {
      {EnterDecimal, "65", ""},     {EnterDecimal, "065", ""},   {EnterDecimal, "256", ""},
      {EnterDecimal, "0", ""},      {EnterHex, "a", "0x"},       {EnterHex, "ff", "0x"},
      {EnterBinary, "101", "0b"},   {EnterEbcdic, "c1", "e:"},   {EnterEbcdic, "1", "e:"},
      {EnterEbcdic, "ff", "e:"},    {EnterMnemonic, "lf", "m:"}, {EnterMnemonic, "del", "m:"},
      {EnterMnemonic, "xyz", "m:"},
  };
  const CodeTable st = ShippedTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix + c.typed);
    ScriptedConsole con;
    con.SetDataDir(ShippedDataDir());
    Session screen;
    LoadCodeTable(con.files(), screen.codes);
    for (char ch : c.typed) con.Key(std::string(1, ch));
    con.Key("\r");
    c.enter(con, screen);
    const bool found = con.beeps == 0;
    const std::optional<int> code = FindQueryCode(st, c.prefix + c.typed);
    ASSERT_EQ(code.has_value(), found);
    if (found) {
      EXPECT_EQ(*code, screen.current_code - 1);
    }
  }
}

TEST(QueryValueTest, TextSplitsIntoItsCharacters) {
  EXPECT_EQ(SplitCharacters("Aé☺"), (std::vector<std::string>{"A", "é", "☺"}));
  EXPECT_EQ(SplitCharacters("a\xff"
                            "b"),
            (std::vector<std::string>{"a", "\xff", "b"}));
  EXPECT_EQ(SplitCharacters("\xe2\x98"), (std::vector<std::string>{"\xe2", "\x98"}));
  EXPECT_TRUE(SplitCharacters("").empty());
}

}  // namespace
}  // namespace codavert
