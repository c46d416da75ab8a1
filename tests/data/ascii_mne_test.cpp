// The shipped definitions file: every mnemonic the definition screen offers
// (and DEL) is found and shown in full, and the file keeps to the rules of
// its reader: no text a search could stop on, and every line inside the frame.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "codes/code_table.h"
#include "console/files/field_reader.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

namespace codavert {
namespace {

using testing::CellsText;

constexpr std::string_view kEndMarker = "                                * * * * *";
constexpr std::string_view kStars = "* * * * *";
// Characters of a title or body line that stay inside the frame.
constexpr std::size_t kFrameWidth = 71;
// Body fields shown, the end marker included.
constexpr int kBodyRows = 20;
// The row of DEL in the code table.
constexpr int kDelRow = 128;

std::string ShippedDefinitions() {
  std::ifstream in(testing::ShippedDataDir() + "/ascii.mne", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The row (5..24) where the end marker is shown, or 0.
int MarkerRow(const ScriptedConsole& con) {
  for (int r = 5; r <= 24; ++r) {
    if (CellsText(con, r, 38, 9) == kStars) return r;
  }
  return 0;
}

TEST(DefinitionsFileTest, EveryOfferedMnemonicIsFoundAndShownInFull) {
  testing::TempDir dir;
  ScriptedConsole con;
  con.SetDataDir(testing::ShippedDataDir());
  Session st;
  con.Key(" ");
  // Checks the definition on show for a code-table row.
  auto expect_shown = [&](int row) {
    const std::string name(st.codes.ViewText(row, View::kMnemonic).substr(2, 3));
    SCOPED_TRACE(name);
    EXPECT_EQ(CellsText(con, 4, 41, 3), name);
    EXPECT_NE(CellsText(con, 3, 5, 72), std::string(72, ' ')) << "no title";
    EXPECT_NE(MarkerRow(con), 0) << "no end marker";
    EXPECT_EQ(con.beeps, 0);
    EXPECT_TRUE(con.tones.empty());
  };
  for (int row = 1; row <= 33; ++row) {
    con.Keys({"f", "u"});
    con.Then([&, row] { expect_shown(row); });
    con.Keys({"\x1b", "n"});
  }
  con.Keys({"f", "s", "d", "e", "l", "\r"});
  con.Then([&] { expect_shown(kDelRow); });
  EXPECT_FALSE(testing::RunScript(con, st));
}

TEST(DefinitionsFileTest, FileKeepsToTheReadersRules) {
  testing::TempDir dir;
  ScriptedConsole con;
  con.SetDataDir(testing::ShippedDataDir());
  CodeTable st;
  LoadCodeTable(con.files(), st);
  std::set<std::string> names;
  for (int row = 1; row <= 256; ++row)
    names.emplace(st.ViewText(row, View::kMnemonic).substr(2, 3));

  FieldReader file = FieldReader::FromBytes(ShippedDefinitions());
  std::set<std::string> defined;
  for (;;) {
    ASSERT_FALSE(file.AtEnd()) << "no list end marker";
    const std::string name = file.Next();
    if (name == "**") break;
    SCOPED_TRACE(name);
    EXPECT_EQ(name.size(), 3u);
    EXPECT_TRUE(defined.insert(name).second) << "defined twice";
    // Title and body lines; an empty one would match an empty typed name.
    std::string line = file.Next();
    int body = 0;
    for (;;) {
      EXPECT_FALSE(line.empty());
      EXPECT_LE(line.size(), kFrameWidth) << line;
      EXPECT_NE(line, "**");
      EXPECT_EQ(names.count(line), 0u) << line;
      ASSERT_FALSE(file.AtEnd()) << "file ends inside the definition";
      line = file.Next();
      if (line == kEndMarker) break;
      ++body;
    }
    EXPECT_LT(body, kBodyRows) << "end marker beyond the last row";
  }
  EXPECT_TRUE(file.AtEnd()) << "text after the list end marker";
  for (int row = 1; row <= 33; ++row) {
    EXPECT_EQ(defined.count(std::string(st.ViewText(row, View::kMnemonic).substr(2, 3))), 1u)
        << row;
  }
}

}  // namespace
}  // namespace codavert
