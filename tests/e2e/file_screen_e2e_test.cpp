// The file screen in the real program on a pseudo-terminal, read back by the
// terminal emulator: after each step (moving, paging, going to an offset,
// finding, Enter and V, the mouse) the terminal shows, cell for cell, what
// the program draws on the scripted console after the same keys, on page
// 437 and on page 866 beside an EBCDIC pane on 1047 (--panes=pc,ebcdic); the row below a taller
// terminal names the cursor's byte; a FIFO is turned away before the full screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "console/base/key_codes.h"
#include "console/model/code_pages.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "tests/support/terminal_harness.h"
#include "ui/session.h"

namespace codavert::e2e {
namespace {

// 600 bytes: a line of text, every byte 0..255, then the same again, and
// "HELLO" in EBCDIC.
std::string Fixture() {
  std::string bytes = "Hello from the file screen\r\n";
  for (int round = 0; round < 2; ++round) {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  }
  bytes += "\xC8\xC5\xD3\xD3\xD6";
  bytes.resize(600, 'z');
  return bytes;
}

// A step: what the terminal is sent, and the same as the scripted console's
// keys (mouse events stand apart).
struct Step {
  const char* name;
  std::string sent;
  std::vector<std::string> keys;
  std::vector<MouseEvent> clicks = {};
};

// The screen the scripted console shows for the file after the keys, on the
// pages (number "" for the default).
Screen Expected(const std::string& path, std::string_view pc, std::string_view ebcdic,
                bool both_panes, const std::vector<Step>& steps) {
  ScriptedConsole con;
  con.SetDataDir(testing::ShippedDataDir());
  con.Key(" ");
  for (const Step& step : steps) {
    for (const std::string& k : step.keys) con.Key(k);
    for (const MouseEvent& m : step.clicks) con.Mouse(m);
  }
  static const PcPage p866 = PcPage::Build(*FindPage(kPcPages, "866"));
  Pages pages;
  if (pc == "866") pages.pc = &p866;
  if (!ebcdic.empty()) pages.ebcdic = FindPage(kEbcdicPages, ebcdic);
  Session s{CodeTable(pages)};
  s.file.name = path;
  if (both_panes) s.file.panes = {PaneKind::kPc, PaneKind::kEbcdic};
  testing::RunScript(con, s);
  return con.screen();
}

// A left click at row, col as the terminal reports it: press and release.
std::string LeftClick(int row, int col) {
  const std::string at = std::to_string(col) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}
MouseEvent Press(int row, int col) {
  return {MouseAction::kPress, MouseButton::kLeft, row, col};
}
MouseEvent Release(int row, int col) {
  return {MouseAction::kRelease, MouseButton::kLeft, row, col};
}

std::string Ext(int scan) {
  return key::Extended(scan);
}

TEST(FileScreenE2eTest, EachStepAsTheTerminalShowsItOnTwoPages) {
  testing::TempDir dir;
  dir.Write("fixture.bin", Fixture());
  const std::string path = (dir.path() / "fixture.bin").string();
  const std::string enter(key::kEnter);
  const std::vector<Step> steps = {
      {"the first screen", "", {}},
      {"right and down", "\x1b[C\x1b[B", {Ext(scan::kRight), Ext(scan::kDown)}},
      {"page down", "\x1b[6~", {Ext(scan::kPgDn)}},
      {"end", "\x1b[F", {Ext(scan::kEnd)}},
      {"page up", "\x1b[5~", {Ext(scan::kPgUp)}},
      {"home", "\x1b[H", {Ext(scan::kHome)}},
      {"go to 1A0", "g1a0\r", {"g", "1", "a", "0", enter}},
      {"find a text", "ffile\r", {"f", "f", "i", "l", "e", enter}},
      {"find hex bytes", "fx:c8c5\r", {"f", "x", ":", "c", "8", "c", "5", enter}},
      {"next, wrapping", "n", {"n"}},
      {"a click in the hex", LeftClick(9, 30), {}, {Press(9, 30), Release(9, 30)}},
      {"a click in the pane", LeftClick(10, 70), {}, {Press(10, 70), Release(10, 70)}},
      {"the wheel", "\x1b[<65;40;12M", {Ext(scan::kDown)}},
      {"enter: the main screen", "\r", {enter}},
      {"V: back at the same byte", "v", {"v"}},
      {"a double click: enter",
       LeftClick(12, 14) + LeftClick(12, 14),
       {},
       {Press(12, 14), Release(12, 14), Press(12, 14), Release(12, 14)}},
      {"V, then Esc: the main screen", "v\x1b", {"v", std::string(key::kEsc)}},
  };
  const struct {
    std::string_view pc, ebcdic;
    bool both_panes;
  } pages[] = {{"", "", false}, {"866", "1047", true}};
  for (const auto& p : pages) {
    SCOPED_TRACE(std::string(p.pc.empty() ? "437" : p.pc));
    LaunchOptions launch;
    launch.args = {"--open=" + path};
    if (!p.pc.empty()) launch.args.push_back("--codepage=" + std::string(p.pc));
    if (!p.ebcdic.empty()) launch.args.push_back("--ebcdic=" + std::string(p.ebcdic));
    if (p.both_panes) launch.args.push_back("--panes=pc,ebcdic");
    PtySession s(launch);
    ASSERT_TRUE(WaitForStartScreen(s)) << s.Dump();
    s.Send(" ");
    std::vector<Step> done;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      s.Send(step.sent);
      done.push_back(step);
      ASSERT_EQ(WaitForScreen(s, Expected(path, p.pc, p.ebcdic, p.both_panes, done)), "");
    }
  }
}

TEST(FileScreenE2eTest, TheRowBelowATallerTerminalNamesTheCursorsByte) {
  testing::TempDir dir;
  dir.Write("fixture.bin", Fixture());
  LaunchOptions launch;
  launch.args = {"--open=" + (dir.path() / "fixture.bin").string()};
  launch.rows = 26;
  PtySession s(launch);
  ASSERT_TRUE(WaitForStartScreen(s)) << s.Dump();
  s.Send(" \x1b[C");
  ASSERT_TRUE(s.WaitFor([&] {
    return s.RowText(26).starts_with("Offset 00000001 (1)  Byte 65 (101)  PC 437 e");
  })) << s.Dump();
}

TEST(FileScreenE2eTest, AFifoIsTurnedAwayBeforeTheFullScreen) {
  testing::TempDir dir;
  const std::string fifo = (dir.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  LaunchOptions launch;
  launch.args = {"--open=" + fifo};
  PtySession s(launch);
  const std::optional<ExitStatus> status = s.WaitExit();
  ASSERT_TRUE(status && status->exited());
  EXPECT_EQ(status->code(), 1);
  EXPECT_NE(s.errors().find("is a FIFO"), std::string::npos) << s.errors();
  // The terminal was never taken: nothing was drawn on it.
  EXPECT_EQ(s.output().find("\x1b["), std::string::npos) << s.output();
}

}  // namespace
}  // namespace codavert::e2e
