// The file screen on the scripted console: what it shows of a file (offsets,
// hex, the text panes, the name and size), where the keys, the go-to and
// find fields and the mouse put the cursor, Enter and V between it and the
// main screen, a file that changes size while shown, and one that cannot be
// read.
#include "screens/file_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/base/key_codes.h"
#include "console/model/code_pages.h"
#include "console/model/colors.h"
#include "console/model/cp437.h"
#include "tests/support/program_harness.h"
#include "tests/support/python.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

namespace codavert {
namespace {

using testing::CellsText;
using testing::RunScript;
using testing::ShippedDataDir;
using testing::TempDir;

// The fixture: a line of text, then every byte 0..255 in order, then "EBCDIC"
// in EBCDIC (C5 C2 C3 C4 C9 C3): 15 + 256 + 6 = 277 bytes.
std::string Fixture() {
  std::string bytes = "Hello, world!\r\n";
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes + "\xC5\xC2\xC3\xC4\xC9\xC3";
}
constexpr int kFixtureSize = 277;

std::string Ext(int scan) {
  return key::Extended(scan);
}

std::string Repeated(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// A run of the program on the file, after the start screen's key.
struct FileRun {
  TempDir dir;
  ScriptedConsole con;
  Session s;
  explicit FileRun(const std::string& bytes = Fixture(),
                   const std::vector<PaneKind>& panes = {PaneKind::kPc}) {
    dir.Write("file.bin", bytes);
    con.SetDataDir(ShippedDataDir());
    con.Key(" ");
    s.file.name = (dir.path() / "file.bin").string();
    s.file.panes = panes;
  }
  void Run() { RunScript(con, s); }
  // The row below the screen as text.
  std::string Below() const {
    std::string text;
    for (const Cell& c : con.screen().RowBelow()) text += static_cast<char>(c.code);
    return text;
  }
  // The offset the row below names under the cursor.
  std::string CursorOffset() const {
    const std::string below = Below();
    return below.substr(7, below.find(' ', 7) - 7);
  }
};

TEST(FileScreenTest, ShowsTheOffsetsTheHexTheTextTheNameAndTheSize) {
  FileRun r;
  r.Run();
  const ScriptedConsole& con = r.con;
  EXPECT_EQ(con.RowText(1).substr(0, 56),
            "  ESC to Return to Menu  Go to  Find  Next  Enter Select");
  EXPECT_NE(con.RowText(3).find("[ CODAVERT FILE ]"), std::string::npos);
  EXPECT_NE(con.RowText(4).find("file.bin  277 bytes"), std::string::npos) << con.RowText(4);
  EXPECT_NE(con.RowText(4).find("PC 437"), std::string::npos);
  EXPECT_EQ(CellsText(con, 7, 2, 8), "00000000");
  EXPECT_EQ(CellsText(con, 7, 12, 48), "48 65 6C 6C 6F 2C 20 77  6F 72 6C 64 21 0D 0A 00");
  // The text pane: codes 0..31 as the PC's glyphs, a code 0 blank.
  EXPECT_EQ(CellsText(con, 7, 62, 16), "Hello, world!♪◙ ");
  EXPECT_EQ(CellsText(con, 8, 62, 16), "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►");
  EXPECT_EQ(CellsText(con, 23, 2, 8), "00000100");
  // The cursor on byte 0: black on green in the hex and the pane.
  EXPECT_EQ(con.screen().At(7, 12).attr, (Attr{color::kBlack, color::kGreen}));
  EXPECT_EQ(con.screen().At(7, 62).attr, (Attr{color::kBlack, color::kGreen}));
  EXPECT_EQ(con.screen().At(7, 15).attr, (Attr{color::kBlack, color::kCyan}));
  EXPECT_EQ(r.Below(), "Offset 00000000 (0)  Byte 48 (72)  PC 437 H  ");
}

TEST(FileScreenTest, TheKeysMoveTheCursorWithinTheFile) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string offset;     // of the cursor afterwards
    std::string first_row;  // offset of the first row shown
  };
  const Case cases[] = {
      {"right", {Ext(scan::kRight)}, "00000001", "00000000"},
      {"left at the start", {Ext(scan::kLeft)}, "00000000", "00000000"},
      {"down", {Ext(scan::kDown), Ext(scan::kDown)}, "00000020", "00000000"},
      {"up", {Ext(scan::kDown), Ext(scan::kUp)}, "00000000", "00000000"},
      {"page down", {Ext(scan::kPgDn)}, "00000110", "00000010"},
      {"page down twice stops at the end",
       {Ext(scan::kPgDn), Ext(scan::kPgDn)},
       "00000114",
       "00000010"},
      {"page up", {Ext(scan::kPgDn), Ext(scan::kPgUp)}, "00000000", "00000000"},
      {"end", {Ext(scan::kEnd)}, "00000114", "00000010"},
      {"home", {Ext(scan::kEnd), Ext(scan::kHome)}, "00000000", "00000000"},
      {"down past the end", {Ext(scan::kEnd), Ext(scan::kDown)}, "00000114", "00000010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileRun r;
    for (const std::string& k : c.keys) r.con.Key(k);
    r.Run();
    EXPECT_EQ(r.CursorOffset(), c.offset);
    EXPECT_EQ(CellsText(r.con, 7, 2, 8), c.first_row);
  }
}

TEST(FileScreenTest, GoToTakesAnOffsetInHex) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;
    std::string offset;
    int beeps;
  };
  const Case cases[] = {
      {"an offset", {"1", "f"}, "0000001F", 0},
      {"the last byte", {"1", "1", "4"}, "00000114", 0},
      {"past the end beeps", {"1", "1", "5"}, "00000000", 1},
      {"no digits", {}, "00000000", 0},
      {"not hex is not taken", {"g", "2"}, "00000002", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileRun r;
    r.con.Key("g");
    for (const std::string& k : c.typed) r.con.Key(k);
    r.con.Key(std::string(key::kEnter));
    r.Run();
    EXPECT_EQ(r.CursorOffset(), c.offset);
    EXPECT_EQ(r.con.beeps, c.beeps);
    // The field has closed: row 4 names the file again.
    EXPECT_NE(r.con.RowText(4).find("277 bytes"), std::string::npos);
  }
  // While the field is open its label blinks and the cursor shows in it.
  FileRun r;
  r.con.Keys({"g", "4"});
  r.Run();
  EXPECT_TRUE(r.con.screen().At(4, 2).attr.blink);
  EXPECT_EQ(CellsText(r.con, 4, 2, 5), "Go to");
  EXPECT_EQ(CellsText(r.con, 4, 11, 2), "4 ");
  EXPECT_TRUE(r.con.screen().CursorVisible());
  // Esc leaves it without moving.
  FileRun esc;
  esc.con.Keys({"g", "4", std::string(key::kEsc)});
  esc.Run();
  EXPECT_EQ(esc.CursorOffset(), "00000000");
  EXPECT_FALSE(esc.con.screen().CursorVisible());
}

TEST(FileScreenTest, FindLooksForATextOrHexBytesAndNextFindsAgain) {
  struct Case {
    const char* name;
    std::string typed;
    std::vector<std::string> then;
    std::string offset;
    int beeps;
  };
  const Case cases[] = {
      {"a text", "world", {}, "00000007", 0},
      {"hex bytes", "x:c5 c2", {}, "0000010F", 0},
      {"hex bytes with colons", "x:0d:0a", {}, "0000000D", 0},
      {"next", "l", {"n"}, "00000003", 0},
      {"next wraps to the start", "Hello", {"n"}, "00000000", 0},
      {"the second match of a text", "o", {"n", "n"}, "0000007E", 0},
      {"not found beeps", "xyzzy", {}, "00000000", 1},
      {"half a byte beeps", "x:c", {}, "00000000", 1},
      {"next before a find beeps", "", {"n"}, "00000000", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileRun r;
    if (!c.typed.empty()) {
      r.con.Key("f");
      for (char ch : c.typed) r.con.Key(std::string(1, ch));
      r.con.Key(std::string(key::kEnter));
    }
    for (const std::string& k : c.then) r.con.Key(k);
    r.Run();
    EXPECT_EQ(r.CursorOffset(), c.offset);
    EXPECT_EQ(r.con.beeps, c.beeps);
    // The search's note on the bottom line is gone, the line whole again.
    EXPECT_EQ(r.con.RowText(24), "╚════════╧" + Repeated("═", 50) + "╧════════════════╝▒▒");
  }
}

TEST(FileScreenTest, EnterShowsTheByteOnTheMainScreenAndVComesBack) {
  FileRun r;
  r.con.Keys({Ext(scan::kRight), std::string(key::kEnter)});
  bool main_screen = false;
  r.con.Then([&] {
    // "e" (101) on the main screen, whose menus are those without a file.
    main_screen = r.con.RowText(1).find("HeLp") != std::string::npos;
    EXPECT_EQ(r.s.current_code, 101 + 1);
    EXPECT_NE(r.con.RowText(20).find(" 101 "), std::string::npos) << r.con.RowText(20);
    EXPECT_EQ(r.con.RowText(25),
              "   HeX-Chart  BInary-Chart  Next  Previous  Mnemonic-DeFinition  Run-Command    ");
  });
  r.con.Keys({"v", Ext(scan::kRight)});
  r.Run();
  EXPECT_TRUE(main_screen);
  EXPECT_EQ(r.CursorOffset(), "00000002");
  EXPECT_NE(r.con.RowText(3).find("CODAVERT FILE"), std::string::npos);
}

TEST(FileScreenTest, EscLeavesForTheMainScreenAndVIsNothingWithoutAFile) {
  FileRun r;
  r.con.Key(std::string(key::kEsc));
  r.Run();
  EXPECT_NE(r.con.RowText(1).find("HeLp"), std::string::npos);
  EXPECT_EQ(r.s.current_code, 1);
  // Without a file V is no command: the main screen is the same as before.
  ScriptedConsole plain;
  plain.SetDataDir(ShippedDataDir());
  plain.Keys({" ", "n"});
  Session s;
  RunScript(plain, s);
  ScriptedConsole with_v;
  with_v.SetDataDir(ShippedDataDir());
  with_v.Keys({" ", "n", "v"});
  Session s2;
  RunScript(with_v, s2);
  EXPECT_EQ(with_v.ScreenText(), plain.ScreenText());
}

TEST(FileScreenTest, TheMouseMovesTheCursorADoubleClickIsEnterAndTheWheelScrolls) {
  FileRun r;
  // Byte 0x13 in the hex (row 8, its second digit), then byte 0x25 in the
  // pane, then the wheel down once.
  r.con.Click(8, 22);
  r.con.Then([&] { EXPECT_EQ(r.CursorOffset(), "00000013"); });
  r.con.Click(9, 67);
  r.con.Then([&] { EXPECT_EQ(r.CursorOffset(), "00000025"); });
  r.con.Wheel(MouseAction::kWheelDown);
  r.con.Then([&] { EXPECT_EQ(r.CursorOffset(), "00000035"); });
  // A click on the key line's F opens the find field.
  r.con.Click(1, 34);
  r.con.Keys({"H", std::string(key::kEnter)});
  r.con.Then([&] { EXPECT_EQ(r.CursorOffset(), "00000057"); });
  // Two presses on one byte (offset 0x40, code 0x31): Enter.
  r.con.Click(11, 12).Click(11, 12);
  r.Run();
  EXPECT_EQ(r.s.current_code, 0x31 + 1);
  EXPECT_NE(r.con.RowText(1).find("HeLp"), std::string::npos);
}

TEST(FileScreenTest, TheEbcdicPaneShowsTheBytesInTheEbcdicPage) {
  // On 1047, as iconv -f IBM1047 reads them: C8 85 93 93 96 = "Hello",
  // 40 a space, 25 the newline (shown as the PC shows LF), AD "[", 5F "^",
  // B0 "¬"; BA is "Ý", which code page 437 lacks, shown in the EBCDIC page
  // all the same, and FF a C1 control: the placeholder.
  const std::string bytes = "\xC8\x85\x93\x93\x96\x40\x25\xAD\x5F\xB0\xBA\xFF";
  const PageName* page = FindPage(kEbcdicPages, "1047");
  ASSERT_NE(page, nullptr);
  FileRun r(bytes, {PaneKind::kPc, PaneKind::kEbcdic});
  r.s = Session(CodeTable(Pages{&PcPage::Default(), page}));
  r.s.file.name = (r.dir.path() / "file.bin").string();
  r.s.file.panes = {PaneKind::kPc, PaneKind::kEbcdic};
  r.Run();
  const std::string row4 = r.con.RowText(4);
  EXPECT_NE(row4.find("PC 437"), std::string::npos) << row4;
  EXPECT_NE(row4.find("EBCDIC 1047"), std::string::npos) << row4;
  // The hex without spaces, the PC pane, then the EBCDIC pane.
  const std::string row7 = r.con.RowText(7);
  EXPECT_NE(row7.find("C8859393964025AD5FB0BAFF"), std::string::npos) << row7;
  EXPECT_NE(row7.find("│Hello ◙[^¬Ý.    ║"), std::string::npos) << row7;
}

// The letters of code page 037 at 0x41..0x49, 0x51..0x59, 0x62..0x69 and
// 0x71..0x78, many of which the PC page lacks, and "Hello" in 037 after them.
std::string EbcdicLetters() {
  std::string bytes;
  for (const auto& [first, last] :
       {std::pair{0x41, 0x49}, {0x51, 0x59}, {0x62, 0x69}, {0x71, 0x78}})
    for (int b = first; b <= last; ++b) bytes += static_cast<char>(b);
  return bytes + "\xC8\x85\x93\x93\x96";
}

// What Python's cp037 codec reads the bytes as, 16 to a line, the no-break
// space as the screen shows it (a space).
std::string Cp037Rows(const std::string& bytes) {
  return testing::RunPython(R"(
import sys
text = open(sys.argv[1], 'rb').read().decode('cp037').replace('\xa0', ' ')
for i in range(0, len(text), 16):
    print(text[i:i + 16].ljust(16))
)",
                            bytes);
}

// A session on page 437 with EBCDIC page 037, both panes shown.
void On037(FileRun& r) {
  const PageName* page = FindPage(kEbcdicPages, "037");
  ASSERT_NE(page, nullptr);
  r.s = Session(CodeTable(Pages{&PcPage::Default(), page}));
  r.s.file.name = (r.dir.path() / "file.bin").string();
  r.s.file.panes = {PaneKind::kPc, PaneKind::kEbcdic};
}

// The text of the row below as the screen shows it.
std::string BelowText(const Screen& screen) {
  std::string out;
  for (const Cell& c : screen.RowBelow()) AppendUtf8(out, screen.ShownCodePoint(c));
  return out;
}

TEST(FileScreenTest, TheEbcdicPaneShowsEveryLetterThePcPageLacks) {
  const std::string bytes = EbcdicLetters();
  // Alone, and beside the pages of --pages, whose row below keeps its own.
  for (const std::string_view pages : {"", "866,500"}) {
    SCOPED_TRACE(pages);
    FileRun r(bytes);
    On037(r);
    if (!pages.empty()) r.s.row_below = ReadRowBelowPages(ReadPageList(pages).pages);
    r.con.Key(Ext(scan::kRight));  // the cursor on 0x42, â
    r.Run();
    // The EBCDIC pane of each row: the glyphs between its line and the frame.
    std::string got;
    for (int row = 7; row < 7 + (static_cast<int>(bytes.size()) + 15) / 16; ++row) {
      const std::string text = r.con.RowText(row);
      const std::size_t end = text.rfind("║");
      const std::size_t line = text.rfind("│", end);
      ASSERT_NE(line, std::string::npos) << text;
      got += text.substr(line + std::string_view("│").size(),
                         end - line - std::string_view("│").size()) +
             "\n";
    }
    EXPECT_EQ(got, Cp037Rows(bytes));
    // The row below shows the cursor's byte in the EBCDIC page too.
    const std::string below = BelowText(r.con.screen());
    EXPECT_NE(below.find("EBCDIC 037 â"), std::string::npos) << below;
  }
}

TEST(FileScreenTest, WithPagesTheMainScreensRowBelowKeepsItsPagesAfterTheFileScreen) {
  // Enter on 0x65 (Á in 037, which page 437 lacks) shows the main screen,
  // whose row below gives the byte in each page of --pages.
  const std::string bytes = EbcdicLetters();
  FileRun r(bytes);
  On037(r);
  r.s.row_below = ReadRowBelowPages(ReadPageList("866,500").pages);
  for (int i = 0; i < static_cast<int>(bytes.find('\x65')); ++i) r.con.Key(Ext(scan::kRight));
  r.con.Key(std::string(key::kEnter));
  r.Run();
  ASSERT_EQ(r.s.current_code, 0x65 + 1);
  const std::string want = testing::RunPython(R"(
print('866:' + b'\x65'.decode('cp866') + ' 500:' + b'\x65'.decode('cp500'), end='')
)");
  EXPECT_EQ(BelowText(r.con.screen()), want);
}

TEST(FileScreenTest, AFileThatChangesSizeWhileShownIsShownAsItIsNow) {
  FileRun r;
  const std::string path = r.s.file.name;
  r.con.Key(Ext(scan::kEnd));
  r.con.Then([&] { std::filesystem::resize_file(path, 20); });
  r.con.Key(Ext(scan::kLeft));
  r.con.Then([&] {
    EXPECT_NE(r.con.RowText(4).find("20 bytes (was 277)"), std::string::npos) << r.con.RowText(4);
    EXPECT_EQ(r.CursorOffset(), "00000012");
    EXPECT_EQ(CellsText(r.con, 8, 12, 11), "01 02 03 04");
    EXPECT_EQ(CellsText(r.con, 9, 12, 2), "  ");
    std::ofstream(path, std::ios::app) << std::string(300, 'A');
  });
  r.con.Key(Ext(scan::kEnd));
  r.Run();
  EXPECT_NE(r.con.RowText(4).find("320 bytes (was 20)"), std::string::npos) << r.con.RowText(4);
  EXPECT_EQ(r.CursorOffset(), "0000013F");
}

TEST(FileScreenTest, AFileThatCannotBeReadGetsTheErrorBoxWithItsName) {
  FileRun r;
  r.s.file.name = (r.dir.path() / "missing.bin").string();
  r.con.Then([&] {
    EXPECT_NE(r.con.RowText(14).find("Error  53"), std::string::npos);
    EXPECT_NE(r.con.RowText(16).find("File not found: "), std::string::npos) << r.con.RowText(16);
    EXPECT_NE(r.con.RowText(16).find("missing.bin"), std::string::npos);
  });
  // A key: the main screen; V tries the file again.
  r.con.Keys({" ", "v"});
  r.Run();
  EXPECT_NE(r.con.RowText(14).find("Error  53"), std::string::npos);
  EXPECT_EQ(r.s.file_flag, FileFlag::kShownFile);  // the trap's, until its key
}

TEST(FileScreenTest, AnEmptyFileShowsNoBytesAndEnterBeeps) {
  FileRun r("");
  r.con.Keys({Ext(scan::kPgDn), Ext(scan::kEnd), std::string(key::kEnter)});
  r.Run();
  EXPECT_NE(r.con.RowText(4).find("0 bytes"), std::string::npos);
  EXPECT_EQ(CellsText(r.con, 7, 2, 8), "        ");
  EXPECT_EQ(r.con.beeps, 1);
  EXPECT_EQ(r.Below(), "");
}

TEST(FileScreenTest, TheHelpPagesTellOfVOnlyWithAFile) {
  FileRun r;
  r.con.Keys({std::string(key::kEsc), "l", "p", "p"});
  r.Run();
  EXPECT_EQ(CellsText(r.con, 19, 6, 9), "View-File");
  ScriptedConsole plain;
  plain.SetDataDir(ShippedDataDir());
  plain.Keys({" ", "l", "p", "p"});
  Session s;
  RunScript(plain, s);
  EXPECT_EQ(CellsText(plain, 19, 6, 9), "         ");
}

TEST(FileScreenTest, SoughtBytes) {
  const struct {
    std::string typed;
    std::optional<std::string> bytes;
  } cases[] = {
      {"abc", "abc"},       {"x:41", "A"},         {"x:41 42", "AB"},       {"x:41:4a", "AJ"},
      {"x:", std::nullopt}, {"x:4", std::nullopt}, {"x:4 1", std::nullopt}, {"x:zz", std::nullopt},
      {"", std::nullopt},   {"X:41", "X:41"},
  };
  for (const auto& c : cases) EXPECT_EQ(SoughtBytes(c.typed), c.bytes) << c.typed;
}

TEST(FileScreenTest, TheErrorMessageNamesTheFileWithinTheBox) {
  EXPECT_EQ(ShownFileMessage(53, "a.bin"), "File not found: a.bin");
  EXPECT_EQ(ShownFileMessage(70, "a.bin"), "Permission denied: a.bin");
  const std::string cut = ShownFileMessage(57, "/a/very/long/path/" + std::string(60, 'x'));
  EXPECT_EQ(cut.size(), 43U);
  EXPECT_EQ(cut.substr(0, 21), "Device I/O error: ...");
  // A control character would act on the screen: it shows as "?".
  EXPECT_EQ(ShownFileMessage(53, "a\nb"), "File not found: a?b");
}

}  // namespace
}  // namespace codavert
