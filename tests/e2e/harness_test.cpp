// Checks of the end-to-end harness itself, against small shell programs whose
// output is known: what the emulator reports must be what was sent.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

// A shell program that prints its output and then waits for a line.
LaunchOptions Shell(std::string command) {
  LaunchOptions o;
  o.shell_command = std::move(command);
  return o;
}

TEST(HarnessTest, ReadsCellsColoursAndCursor) {
  // Blue on cyan in ANSI numbers, a bright red blinking glyph, a direct
  // colour, the cursor hidden at row 3, column 5.
  PtySession s(Shell(
      R"(printf '\033[2J\033[H\033[34;46mA\033[0m\033[91;5m\342\226\222\033[0m'
         printf '\033[38;2;170;85;0mZ\033[0m\033[3;5H\033[?25l'; read x)"));
  ASSERT_TRUE(s.WaitFor([&] { return !s.CursorVisible(); })) << s.Dump();
  const TermCell a = s.Cell(1, 1);
  EXPECT_EQ(a.glyph, "A");
  EXPECT_EQ(a.fg, TermColor::Indexed(4));
  EXPECT_EQ(a.bg, TermColor::Indexed(6));
  EXPECT_FALSE(a.blink);
  const TermCell shade = s.Cell(1, 2);
  EXPECT_EQ(shade.glyph, "▒");
  EXPECT_EQ(shade.fg, TermColor::Indexed(9));
  EXPECT_TRUE(shade.blink);
  EXPECT_EQ(s.Cell(1, 3).fg, TermColor::Rgb(0xAA, 0x55, 0x00));
  EXPECT_EQ(s.Cell(1, 4).bg, TermColor{});
  EXPECT_TRUE(s.RowText(1).starts_with("A▒Z   ")) << s.RowText(1);
  EXPECT_EQ(s.CursorRow(), 3);
  EXPECT_EQ(s.CursorCol(), 5);
  EXPECT_TRUE(s.PenIsDefault());
  EXPECT_GT(s.bytes_read(), 0u);
  s.Send("\r");
  auto st = s.WaitExit();
  ASSERT_TRUE(st) << s.Dump();
  EXPECT_TRUE(st->exited() && st->code() == 0) << Describe(*st);
}

TEST(HarnessTest, NoticesModesAndScreensLeftChanged) {
  // Raw modes, application cursor keys, the alternate screen and a colour
  // left set: every one of them must show.
  PtySession s(Shell(R"(stty raw -echo; printf '\033[?1h\033[?1049h\033[31mX'; exit 3)"));
  auto st = s.WaitExit();
  ASSERT_TRUE(st) << s.Dump();
  EXPECT_TRUE(st->exited() && st->code() == 3) << Describe(*st);
  EXPECT_NE(ModeDifferences(s.initial_modes(), s.CurrentModes()), "");
  EXPECT_TRUE(s.CursorKeysApplication());
  EXPECT_TRUE(s.AltScreen());
  EXPECT_FALSE(s.PenIsDefault());
}

TEST(HarnessTest, StartsInKnownCookedModesAndDeliversSignals) {
  PtySession s(Shell("stty -a; echo ready; sleep 30"));
  ASSERT_TRUE(s.WaitFor([&] { return s.ScreenText().find("ready") != std::string::npos; }))
      << s.Dump();
  EXPECT_NE(s.ScreenText().find("icanon"), std::string::npos) << s.Dump();
  EXPECT_EQ(s.ScreenText().find("-icanon"), std::string::npos) << s.Dump();
  EXPECT_EQ(ModeDifferences(s.initial_modes(), s.CurrentModes()), "");
  s.SendSignal(SIGTERM);
  auto st = s.WaitExit();
  ASSERT_TRUE(st) << s.Dump();
  EXPECT_TRUE(st->signaled() && st->signal() == SIGTERM) << Describe(*st);
}

TEST(HarnessTest, MapsDosColoursToEachPalette) {
  struct Case {
    int dos;
    Palette palette;
    TermColor fg;
    bool bold;
  };
  const Case cases[] = {
      {1, Palette::kAnsi16, TermColor::Indexed(4), false},
      {3, Palette::kAnsi16, TermColor::Indexed(6), false},
      {4, Palette::kAnsi16, TermColor::Indexed(1), false},
      {6, Palette::kAnsi16, TermColor::Indexed(3), false},
      {14, Palette::kAnsi16, TermColor::Indexed(11), false},
      {8, Palette::kAnsi16, TermColor::Indexed(8), false},
      {12, Palette::kAnsi8, TermColor::Indexed(1), true},
      {6, Palette::kVga, TermColor::Rgb(0xAA, 0x55, 0x00), false},
      {9, Palette::kVga, TermColor::Rgb(0x55, 0x55, 0xFF), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(ExpectedFg(c.dos, c.palette), c.fg);
    EXPECT_EQ(ExpectedBold(c.dos, c.palette), c.bold);
  }
}

}  // namespace
}  // namespace codavert::e2e
