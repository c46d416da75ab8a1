// The printed chart driven through the program on the scripted console: the
// printer dialog and the print box as drawn, Esc in the dialog and during
// the printout, the bytes of a full printout on the printer and in a file,
// and printer failures ending in the error box with the next printout
// starting again at page 1.
#include "print/print_chart.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer/printer_ports.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

namespace codavert {
namespace {

using testing::CellsText;
using testing::RunScript;
using testing::ShippedDataDir;
using testing::TempDir;

const std::string kEnter(key::kEnter);
const std::string kEsc(key::kEsc);
const std::string kCrLf = "\r\n";

// The dialog as it stands on rows 5..20, columns 18..61 (the shadow on
// columns 60..61 repeats the main screen's lines in grey).
const std::vector<std::string> kDialogRows = {
    "╔════════════════════════════════════════╗ ║", "║  ┌─┬──────────────────────────────┬─┐  ║ ║",
    "║  │°│ ≈≈≈≈≈≈ ≈≈≈≈≈≈      ≈≈ ≈ ≈≈   │°│  ║ ║", "║  │°│ ≈≈≈≈≈≈≈≈≈                    │°│  ║ ║",
    "║  │°│ ≈≈≈≈≈ ≈≈ ≈≈≈≈≈               │°│  ║ ║", "║  │°│                              │°│  ║ ║",
    "║  │°│ ≈≈≈ ≈≈ ≈≈≈≈≈≈ ≈≈≈≈ ≈≈≈≈≈≈ ≈  │°│  ║═╝", "║  │°│                              │°│  ║▒▒",
    "║  │°│   Load Paper into Printer    │°│  ║══", "║  │°│     Set Printer to TOF       │°│  ║  ",
    "║  │°│   Ensure Printer is Online   │°│  ║  ", "║  │°│                              │°│  ║ M",
    "║  │°│    Press ENTER to Print      │°│  ║  ", "║  │°│    Press  ESC  to Abort      │°│  ║──",
    "║  │°│                              │°│  ║  ", "╚════════════════════════════════════════╝  ",
};
// Row 21, columns 20..61: the shadow below the dialog.
const std::string kDialogShadowRow = "   ║             ║           ║        ║   ";

// The print box on rows 13..20, columns 20..59.
const std::vector<std::string> kPrintBoxRows = {
    "╔════════════════════════════════════╗ ║", "║                                    ║ ║",
    "║      Standby while Printing....    ║ ║", "║                                    ║ ║",
    "║         Press ESC to Abort         ║ ║", "║                                    ║ ║",
    "╚════════════════════════════════════╝ ║", "═══════════════════════════════════════╝",
};

// The character column of a code: blank for 0..32 and 127..168.
std::string CharacterColumn(int code) {
  if (code <= 32 || (code >= 127 && code <= 168)) return "     ";
  return "  " + std::string(1, static_cast<char>(code)) + "  ";
}

// The 75 columns of a code line after its three leading spaces.
std::string CodeLine(const CodeTable& table, int code) {
  const int row = code + 1;
  const auto view = [&](View v) { return std::string(table.ViewText(row, v)); };
  return view(View::kDecimal) + "    " + view(View::kHex) + "   " + view(View::kBinary) + " " +
         view(View::kEbcdic) + "      " + CharacterColumn(code) + "     " + view(View::kMnemonic) +
         "    " + view(View::kControl);
}

// What the printer gets when the printout stops after the given code:
// pages of 47 codes, each under its heading and ended by a form feed.
std::string Printout(const Session& st, int last_code = 255) {
  std::string out;
  for (int page = 1;; ++page) {
    out += kCrLf + kCrLf;
    out += std::string(69, ' ') + "Page  " + std::to_string(page) + " " + kCrLf;
    out += std::string(21, ' ') + "CODAVERT CHARACTER CONVERSION CHART" + kCrLf;
    out += kCrLf + kCrLf;
    out += "     ASCII      ASCII     ASCII      EBCDIC      ASCII     MNEMONIC  CONTROL" + kCrLf;
    out += "    DECIMAL      HEX      BINARY      HEX      CHARACTER     LIST      CHR" + kCrLf;
    // The rule fills the line, which ends by itself; its own line end then
    // ends an empty line.
    out += std::string(80, '\xCD') + kCrLf + kCrLf + kCrLf;
    const int first = 47 * (page - 1);
    for (int code = first; code < first + 47; ++code) {
      if (code != first) out += kCrLf;
      out += "   " + CodeLine(st.codes, code);
      if (code == last_code) return out + "\f" + kCrLf;
    }
    out += "\f" + kCrLf;
  }
}

// The printed lines (split at each line end).
std::vector<std::string> PrintedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find(kCrLf, start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  lines.push_back(bytes.substr(start));
  return lines;
}

// A code line: its binary view, a space, 8 binary digits and a space, in
// columns 25..34.
bool IsCodeLine(const std::string& line) {
  if (line.size() < 75 || line[24] != ' ' || line[33] != ' ') return false;
  return std::all_of(line.begin() + 25, line.begin() + 33,
                     [](char c) { return c == '0' || c == '1'; });
}

// The error box with the error number and its message.
void ExpectErrorBox(const ScriptedConsole& con, int number, std::string_view message) {
  EXPECT_EQ(CellsText(con, 14, 35, 10), "Error  " + std::to_string(number) + " ");
  EXPECT_EQ(CellsText(con, 16, 20, static_cast<int>(message.size())), message);
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct PrintChartTest : ::testing::Test {
  PrintChartTest() {
    con.SetDataDir(ShippedDataDir());
    // No test may reach a real print server.
    ::setenv("CUPS_SERVER", "/dev/null/cups.sock", 1);
    cupsSetServer(nullptr);
  }
  // Appends the keys of one whole printout: T, Enter and a poll per code.
  void PrintAll() {
    con.Keys({"t", kEnter});
    for (int i = 0; i < 256; ++i) con.Key("");
  }
  // True while the command letters stand out in red, as on the main screen.
  bool LettersRed() const { return con.screen().At(1, 72).attr.fg == 4; }

  TempDir dir;
  ScriptedConsole con;
  Session st;
};

TEST_F(PrintChartTest, DialogWaitsForEnterOrEscAndEscPrintsNothing) {
  auto expect_dialog = [&] {
    for (int i = 0; i < static_cast<int>(kDialogRows.size()); ++i) {
      EXPECT_EQ(CellsText(con, 5 + i, 18, 44), kDialogRows[i]) << "row " << 5 + i;
    }
    EXPECT_EQ(CellsText(con, 21, 20, 42), kDialogShadowRow);
    EXPECT_EQ(con.screen().At(5, 18).attr, (Attr{15, 3, false}));
    EXPECT_EQ(con.screen().At(7, 25).attr, (Attr{0, 7, false}));
    EXPECT_EQ(con.screen().At(13, 27).attr, (Attr{1, 7, false}));
    EXPECT_EQ(con.screen().At(17, 34).attr, (Attr{4, 7, false}));
    EXPECT_EQ(con.screen().At(18, 35).attr, (Attr{4, 7, false}));
    EXPECT_EQ(con.screen().At(21, 23).attr, (Attr{8, 0, false}));
    EXPECT_FALSE(LettersRed());
  };
  con.Keys({" ", "t"}).Then(expect_dialog);
  con.Keys({"x", "T", "t", key::Extended(scan::kF1), "", " "}).Then(expect_dialog);
  con.Key(kEsc).Then([&] {
    EXPECT_TRUE(LettersRed());
    EXPECT_NE(CellsText(con, 13, 27, 4), "Load");
  });
  EXPECT_FALSE(RunScript(con, st));
  EXPECT_EQ(con.printed(), "");
  EXPECT_EQ(con.printer_jobs(), 0);
}

TEST_F(PrintChartTest, FullPrintoutSendsSixPagesOfTheCodeTable) {
  con.Keys({" ", "t", kEnter}).Then([&] {
    for (int i = 0; i < static_cast<int>(kPrintBoxRows.size()); ++i) {
      EXPECT_EQ(CellsText(con, 13 + i, 20, 40), kPrintBoxRows[i]) << "row " << 13 + i;
    }
    EXPECT_EQ(con.screen().At(15, 27).attr, (Attr{14, 4, true}));
    EXPECT_EQ(con.screen().At(17, 30).attr, (Attr{14, 4, false}));
    for (int row = 14; row <= 20; ++row) {
      EXPECT_EQ(con.screen().At(row, 59).attr, (Attr{8, 0, false})) << "shadow on row " << row;
    }
  });
  // Keys typed during the printout other than Esc are used up and do nothing.
  // The printout looks for keys between lines without waiting for one.
  con.Keys({"x", "q"});
  for (int i = 0; i < 254; ++i) con.Key("");
  EXPECT_FALSE(RunScript(con, st));
  EXPECT_EQ(con.key_polls, 256);

  const std::string& bytes = con.printed();
  EXPECT_EQ(bytes, Printout(st));
  EXPECT_EQ(con.printer_jobs(), 1);
  EXPECT_EQ(st.current_code, 1);
  EXPECT_TRUE(LettersRed());

  // The same facts read back from the printed lines.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), 6);
  const auto lines = PrintedLines(bytes);
  std::vector<int> per_page(1, 0);
  std::vector<std::string> page_lines;
  for (const std::string& line : lines) {
    if (IsCodeLine(line)) ++per_page.back();
    if (line.find("Page ") == 69) page_lines.push_back(line);
    if (line.find('\f') != std::string::npos) per_page.push_back(0);
  }
  per_page.pop_back();
  EXPECT_EQ(per_page, (std::vector<int>{47, 47, 47, 47, 47, 21}));
  ASSERT_EQ(page_lines.size(), 6u);
  EXPECT_EQ(page_lines[5], std::string(69, ' ') + "Page  6 ");
  auto line_of = [&](int code) {
    auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return IsCodeLine(l) && l.substr(3, 7) == st.codes.ViewText(code + 1, View::kDecimal);
    });
    return it == lines.end() ? std::string() : *it;
  };
  EXPECT_EQ(line_of(65).substr(51, 1), "A");
  EXPECT_EQ(line_of(169).substr(51, 1), "\xA9");
  for (int code : {0, 7, 32, 127, 168}) EXPECT_EQ(line_of(code).substr(49, 5), "     ") << code;
  EXPECT_EQ(line_of(0).substr(0, 3), "   ");
  EXPECT_EQ(lines[8], std::string(80, '\xCD'));
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], "");
  EXPECT_TRUE(IsCodeLine(lines[11]));
}

TEST_F(PrintChartTest, EscWhilePage2PrintsFinishesTheLineThenOneFormFeed) {
  con.Keys({" ", "t", kEnter});
  for (int i = 0; i < 51; ++i) con.Key(i == 20 ? "x" : "");
  con.Key(kEsc);  // read after the line of code 51
  con.Then([&] { EXPECT_TRUE(LettersRed()); });
  EXPECT_FALSE(RunScript(con, st));
  EXPECT_EQ(con.printed(), Printout(st, 51));
  EXPECT_EQ(con.printer_jobs(), 1);
}

TEST_F(PrintChartTest, PrinterFailureShowsTheErrorBoxAndTheNextPrintoutStartsAtPage1) {
  struct Case {
    int error;
    std::string_view message;
  };
  const Case cases[] = {
      {err::kDeviceTimeout, "Printer Timeout, Check Printer Condition!"},
      {err::kDeviceFault, " Printer Fault, Check Printer Condition!"},
      {err::kOutOfPaper, "   Paper Out, Load Printer with Paper!"},
  };
  for (const Case& c : cases) {
    ScriptedConsole sc;
    Session state;
    sc.SetDataDir(ShippedDataDir());
    std::size_t fail_at = 0;
    std::string full;
    sc.Key(" ").Then([&] {
      // Partway into the line of code 100, on page 3.
      full = Printout(state);
      fail_at = full.find(CodeLine(state.codes, 100)) + 20;
      sc.FailPrinterAt(fail_at, c.error);
    });
    sc.Keys({"t", kEnter});
    for (int i = 0; i < 256; ++i) sc.Key("");
    sc.Then([&] { ExpectErrorBox(sc, c.error, c.message); });
    sc.Key("x").Then([&] {
      EXPECT_EQ(sc.screen().At(1, 72).attr.fg, 4) << "main screen back";
      EXPECT_EQ(sc.printed(), full.substr(0, fail_at));
      EXPECT_EQ(std::count(sc.printed().begin(), sc.printed().end(), '\f'), 2);
      sc.FailPrinterAt(0, 0);
    });
    sc.Keys({"t", kEnter});
    for (int i = 0; i < 256; ++i) sc.Key("");
    EXPECT_FALSE(RunScript(sc, state));
    EXPECT_EQ(sc.printed(), full.substr(0, fail_at) + full) << c.error;
    EXPECT_EQ(sc.printer_jobs(), 2);
  }
}

TEST_F(PrintChartTest, FileDestinationGetsOnePrintoutPerJob) {
  const auto path = dir.path() / "chart.prn";
  con.SetPrinter(OpenPrinterPort("file:" + path.string()));
  con.Key(" ");
  PrintAll();
  con.Then([&] { EXPECT_EQ(ReadAll(path), Printout(st)); });
  PrintAll();
  EXPECT_FALSE(RunScript(con, st));
  EXPECT_EQ(ReadAll(path), Printout(st));
}

TEST_F(PrintChartTest, DestinationFailuresReachTheErrorBox) {
  struct Case {
    std::string setting;
    int error;
    std::string_view message;
  };
  const Case cases[] = {
      {"/dev/full", err::kOutOfPaper, "   Paper Out, Load Printer with Paper!"},
      {(dir.path() / "lp0").string(), err::kDeviceTimeout,
       "Printer Timeout, Check Printer Condition!"},
      {"cups:chart", err::kDeviceTimeout, "Printer Timeout, Check Printer Condition!"},
  };
  for (const Case& c : cases) {
    ScriptedConsole sc;
    Session state;
    sc.SetDataDir(ShippedDataDir());
    sc.SetPrinter(OpenPrinterPort(c.setting));
    sc.Keys({" ", "t", kEnter}).Then([&] {
      SCOPED_TRACE(c.setting);
      ExpectErrorBox(sc, c.error, c.message);
    });
    sc.Key("x").Then([&] { EXPECT_EQ(sc.screen().At(1, 72).attr.fg, 4) << c.setting; });
    EXPECT_FALSE(RunScript(sc, state));
  }
}

}  // namespace
}  // namespace codavert
