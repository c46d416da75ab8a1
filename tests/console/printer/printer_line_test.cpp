// The printer line: an 80-column line that ends by itself, texts that do not
// fit starting a new line, tabs that end a line when past their column,
// control codes that take no column, and a new job starting at column 1.
#include "console/printer/printer_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scripted_console.h"

namespace codavert {
namespace {

// One printer operation: 'T' text, 'L' line, 'B' tab to n, 'S' n spaces.
struct Op {
  char kind;
  std::string text;
  int n = 0;
};

struct LineCase {
  const char* name;
  std::vector<Op> ops;
  std::string bytes;
};

const std::string kCrLf = "\r\n";
const std::string k79(79, 'x');

const LineCase kLineCases[] = {
    {"80 characters and a line end leave an empty line",
     {{'L', std::string(80, 'a')}},
     std::string(80, 'a') + kCrLf + kCrLf},
    {"a text ending in column 80 ends the line by itself",
     {{'T', std::string(78, 'a')}, {'T', "bc"}, {'T', "d"}},
     std::string(78, 'a') + "bc" + kCrLf + "d"},
    {"a text that does not fit starts a new line", {{'T', k79}, {'T', "ab"}}, k79 + kCrLf + "ab"},
    {"a text longer than the line wraps at column 80",
     {{'T', "z"}, {'T', std::string(85, 'a')}},
     "z" + kCrLf + std::string(80, 'a') + kCrLf + std::string(5, 'a')},
    {"control codes take no column",
     {{'T', k79}, {'L', "\f"}, {'T', "a"}},
     k79 + "\f" + kCrLf + "a"},
    {"a form feed at column 80 still fits",
     {{'T', k79}, {'T', "\f"}, {'T', "a"}},
     k79 + "\f" + "a" + kCrLf},
    {"a tab from column 1 sends spaces up to its column", {{'B', "", 4}, {'T', "a"}}, "   a"},
    {"a tab past its column ends the line first",
     {{'T', "abcde"}, {'B', "", 4}, {'T', "x"}},
     "abcde" + kCrLf + "   x"},
    {"a tab at its column sends nothing", {{'T', "abc"}, {'B', "", 4}, {'T', "x"}}, "abcx"},
    {"spaces count as printed columns",
     {{'T', std::string(77, 'a')}, {'S', "", 3}, {'T', "b"}},
     std::string(77, 'a') + "   " + kCrLf + "b"},
};

// Runs the operations through the console's printer and returns its bytes.
std::string Print(ScriptedConsole& con, const std::vector<Op>& ops) {
  for (const Op& op : ops) {
    switch (op.kind) {
      case 'T':
        con.PrinterText(op.text);
        break;
      case 'L':
        con.PrinterLine(op.text);
        break;
      case 'B':
        con.PrinterTab(op.n);
        break;
      default:
        con.PrinterSpaces(op.n);
        break;
    }
  }
  return con.printed();
}

TEST(PrinterLineTest, BytesSentForEachOperation) {
  for (const LineCase& c : kLineCases) {
    ScriptedConsole con;
    EXPECT_EQ(Print(con, c.ops), c.bytes) << c.name;
  }
}

TEST(PrinterLineTest, EndingOrAbandoningAJobPutsTheColumnBackTo1) {
  for (bool abandon : {false, true}) {
    ScriptedConsole con;
    con.PrinterText("abcdef");
    if (abandon) {
      con.PrinterAbandonJob();
    } else {
      con.PrinterEndJob();
    }
    con.PrinterTab(4);
    EXPECT_EQ(con.printed(), "abcdef   ") << abandon;
    EXPECT_EQ(con.printer_jobs(), 1) << abandon;
  }
}

}  // namespace
}  // namespace codavert
