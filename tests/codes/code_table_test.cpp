// Loading the code table: record layouts that load alike, the character
// views the loader builds, and the errors of a missing or short file.
#include "codes/code_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"

namespace codavert {
namespace {

using testing::ShippedDataDir;
using testing::TempDir;

// Read in binary mode so the line ends stay as they are in the file; the layout test builds its
// variants from these exact bytes.
std::string ShippedValueFile() {
  std::ifstream in(ShippedDataDir() + "/ascii.val", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Loads an ascii.val with the given bytes from the current directory.
CodeTable LoadFrom(const TempDir& dir, const std::string& bytes) {
  dir.Write("ascii.val", bytes);
  ScriptedConsole con;
  CodeTable table;
  LoadCodeTable(con.files(), table);
  return table;
}

// Splits the shipped file into its 1792 fields, each kept with its quotes.
std::vector<std::string> QuotedFields(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '"') {
      std::size_t end = text.find('"', i + 1);
      // A quote without a partner ends the scan, and the fields found so far are returned.
      if (end == std::string::npos) break;
      // Both quotes are kept: for "65" with its quotes at 0 and 3, the length is 3 - 0 + 1 = 4.
      out.push_back(text.substr(i, end - i + 1));
      i = end + 1;
    } else {
      // Commas, line ends and anything else between quoted fields are skipped one byte at a time.
      ++i;
    }
  }
  return out;
}

TEST(CodeTableTest, RecordLayoutsAndExtraFieldsLoadTheSameTable) {
  TempDir dir;
  const std::string shipped = ShippedValueFile();
  const CodeTable want = LoadFrom(dir, shipped);
  auto fields = QuotedFields(shipped);
  ASSERT_EQ(fields.size(), 1792u);
  std::string one_line, one_per_line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    one_line += fields[i] + (i + 1 < fields.size() ? "," : "");
    one_per_line += fields[i] + "\n";
  }
  EXPECT_EQ(LoadFrom(dir, one_line), want);
  EXPECT_EQ(LoadFrom(dir, one_per_line), want);
  EXPECT_EQ(LoadFrom(dir, shipped + "\"extra\",\"fields\"\r\n,,junk"), want);
  EXPECT_EQ(want.ViewText(66, View::kDecimal), "   65  ");
  EXPECT_EQ(want.ViewText(0, View::kDecimal), "");
  EXPECT_EQ(want.ViewText(257, View::kDecimal), "");
}

TEST(CodeTableTest, TheShippedFileAndAnyChangeOfItLoadAsRead) {
  // The shipped file is taken from rows made at build time; a file that
  // differs from it in one byte, or has one more, is read.
  TempDir dir;
  const std::string shipped = ShippedValueFile();
  const std::string decimal_65 = "\"   65  \",";
  const std::size_t at = shipped.find(decimal_65);
  ASSERT_NE(at, std::string::npos);
  std::string changed = shipped;
  changed[at + 4] = 'X';
  const CodeTable want = LoadFrom(dir, shipped);
  const CodeTable got = LoadFrom(dir, changed);
  EXPECT_EQ(got.ViewText(66, View::kDecimal), "   X5  ");
  EXPECT_EQ(want.ViewText(66, View::kDecimal), "   65  ");
  EXPECT_EQ(LoadFrom(dir, shipped + "\r\n"), want);
  // Each row is counted once, in order, as when the file is read.
  dir.Write("ascii.val", shipped);
  ScriptedConsole con;
  CodeTable table;
  std::vector<int> counted;
  LoadCodeTable(con.files(), table, [&counted](int row) { counted.push_back(row); });
  ASSERT_EQ(counted.size(), 256u);
  for (int row = 1; row <= 256; ++row) EXPECT_EQ(counted[static_cast<std::size_t>(row - 1)], row);
  EXPECT_EQ(table, want);
}

TEST(CodeTableTest, CharacterViewsAreBuiltByTheLoader) {
  TempDir dir;
  // Field 5 holds nonsense; the loader builds the character view itself.
  std::string text;
  for (int code = 0; code < 256; ++code) {
    text += "\"d\",\"h\",\"b\",\"e\",\"XX\",\"m\",\"k\"\r\n";
  }
  const CodeTable st = LoadFrom(dir, text);
  const std::string blank = "     ";
  for (int code : {7, 9, 10, 11, 12, 13, 28, 29, 30, 31, 32}) {
    EXPECT_EQ(st.ViewText(code + 1, View::kCharacter), blank) << code;
  }
  for (int code : {0, 8, 65, 255}) {
    EXPECT_EQ(st.ViewText(code + 1, View::kCharacter),
              "  " + std::string(1, static_cast<char>(code)) + "  ")
        << code;
  }
}

TEST(CodeTableTest, MissingFileIsError53BeforeAnyCount) {
  TempDir dir;
  ScriptedConsole con;
  CodeTable st;
  try {
    LoadCodeTable(con.files(), st);
    FAIL() << "no error";
  } catch (const ConsoleError& e) {
    EXPECT_EQ(e.number(), err::kFileNotFound);
  }
  EXPECT_EQ(testing::CellsText(con, 22, 50, 7), "       ");
}

TEST(CodeTableTest, DataFilesThatAreNotRegularFilesCountAsMissing) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "ascii.val");
  TempDir fifo_dir;
  ASSERT_EQ(::mkfifo((fifo_dir.path() / "ascii.val").c_str(), 0600), 0);
  for (const auto* d : {&dir, &fifo_dir}) {
    std::filesystem::current_path(d->path());
    ScriptedConsole con;
    CodeTable st;
    try {
      LoadCodeTable(con.files(), st);  // a FIFO without a writer must not hang
      FAIL() << "no error";
    } catch (const ConsoleError& e) {
      EXPECT_EQ(e.number(), err::kFileNotFound);
    }
  }
}

TEST(CodeTableTest, TheDataDirectoryIsSearchedAfterTheCurrentOne) {
  TempDir dir;
  ScriptedConsole con;
  con.SetDataDir(ShippedDataDir());
  CodeTable st;
  LoadCodeTable(con.files(), st);
  EXPECT_EQ(st.ViewText(256, View::kBinary), " 11111111 ");
}

TEST(CodeTableTest, AFailedLoadIsReportedWithTheFileTheErrorAndWhereItWasLookedFor) {
  // Each file that ends the program, where it lies, and the report's line.
  TempDir data;
  const std::filesystem::path data_dir = data.path() / "data";
  std::filesystem::create_directory(data_dir);
  TempDir cwd;
  const std::string here = cwd.path().string() + "/ascii.val";
  const std::string there = (data_dir / "ascii.val").string();
  const std::string looked = "; looked for in " + here + ", then " + there;
  struct Case {
    const char* what;
    std::filesystem::path where;  // "" for none
    std::string bytes;
    std::string report;
  };
  const Case cases[] = {
      // Only a missing file says how the data directory is set.
      {"missing", "", "",
       "ascii.val: error 53, file not found" + looked +
           "; CODAVERT_DATADIR sets the data directory (make run sets it to the source tree's "
           "data)"},
      {"empty, here", cwd.path(), "",
       "ascii.val: error 62, input past end of file, reading " + here + looked},
      {"empty, in the data directory", data_dir, "",
       "ascii.val: error 62, input past end of file, reading " + there + looked},
      {"a field too long", cwd.path(), std::string(40000, '7'),
       "ascii.val: error 7, out of memory, reading " + here + looked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(cwd.path() / "ascii.val");
    std::filesystem::remove(data_dir / "ascii.val");
    if (!c.where.empty()) {
      std::ofstream(c.where / "ascii.val", std::ios::binary) << c.bytes;
    }
    ScriptedConsole con;
    con.SetDataDir(data_dir.string());
    CodeTable st;
    try {
      LoadCodeTable(con.files(), st);
      FAIL() << "no error";
    } catch (const ConsoleError& e) {
      EXPECT_EQ(ValueFileErrorReport(con.files(), e.number()), c.report);
    }
  }
}

}  // namespace
}  // namespace codavert

namespace codavert {
namespace {

// The table of the shipped value file on the given pages.
CodeTable LoadOnPages(const Pages& pages) {
  DiskFiles files(testing::ShippedDataDir());
  CodeTable table(pages);
  LoadCodeTable(files, table);
  return table;
}

TEST(CodeTablePagesTest, AnotherEbcdicPageReplacesTheEbcdicColumnInMemoryOnly) {
  const CodeTable defaults = LoadOnPages(Pages{});
  Pages zos;
  zos.ebcdic = FindPage(kEbcdicPages, "1047");
  const std::filesystem::path file = testing::ShippedDataDir() + "/ascii.val";
  const auto written = std::filesystem::last_write_time(file);
  const CodeTable z = LoadOnPages(zos);
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
  int differ = 0;
  for (int row = 1; row <= kLastCodeRow; ++row) {
    for (int col = 1; col <= kViewCount; ++col) {
      const View v = static_cast<View>(col);
      if (v == View::kEbcdic) continue;
      EXPECT_EQ(z.ViewText(row, v), defaults.ViewText(row, v)) << row << "," << col;
    }
    differ += z.ViewText(row, View::kEbcdic) != defaults.ViewText(row, View::kEbcdic);
  }
  EXPECT_GT(differ, 0);
  EXPECT_EQ(z.ViewText('[' + 1, View::kEbcdic), "   AD   ");
  EXPECT_EQ(defaults.ViewText('[' + 1, View::kEbcdic), "   BA   ");
  // The defaults' column made the way another page's is: exactly the
  // file's, "--" and all.
  const EbcdicCodes codes = EbcdicCodesOf(PcPage::Default(), kDefaultEbcdicPage);
  for (int code = 0; code < 256; ++code) {
    char view[16];
    std::snprintf(view, sizeof view, codes[code] ? "   %02X   " : "   --   ",
                  codes[code] ? static_cast<unsigned>(*codes[code]) : 0u);
    EXPECT_EQ(defaults.ViewText(code + 1, View::kEbcdic), view) << code;
  }
}

}  // namespace
}  // namespace codavert
