// The terminal session on a pseudo-terminal pair in this process: raw mode
// while it lives, the frames it sends of the screen model, leaving and
// taking back the terminal, the bell, and the signals it acts on.
#include "console/terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "console/terminal/terminal_sound.h"
#include "console/terminal/terminfo.h"
#include "tests/support/pty_pair.h"

namespace codavert {
namespace {

using testing::Pty;
using testing::SameModes;

// A session on the pair's slave side, drawing screen.
struct SessionOnPty {
  explicit SessionOnPty(int rows = kRows, int cols = kCols, bool mouse = false)
      : pty(rows, cols),
        session({.in = pty.slave, .out = pty.slave}, LoadTerminalEntry("xterm-256color").caps,
                mouse, screen) {}
  // Members are built in this order and destroyed in reverse: the session needs the open slave
  // side and the screen when it is built, and it ends before either of them goes away.
  Pty pty;
  Screen screen;
  TerminalSession session;
};

bool Has(const std::string& bytes, std::string_view part) {
  return bytes.find(part) != std::string::npos;
}

TEST(TerminalSessionTest, HoldsRawModeWhileItLivesAndSendsNothingOfItsOwnAccord) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  Screen screen;
  {
    // The inner block ends the session before the modes are compared with the cooked ones, since
    // its destructor is what puts them back.
    TerminalSession session({.in = pty.slave, .out = pty.slave},
                            LoadTerminalEntry("xterm-256color").caps, false, screen);
    const termios raw = pty.Modes();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(pty.Output(), "");
  }
  EXPECT_TRUE(SameModes(pty.Modes(), pty.cooked));
}

TEST(TerminalSessionTest, TheFirstFrameClearsAndPaintsAndAFrameWithoutChangesIsEmpty) {
  SessionOnPty s;
  s.screen.Locate(3, 5);
  s.screen.PutText("Hello");
  s.session.Flush();
  const std::string first = s.pty.Output();
  EXPECT_TRUE(Has(first, "\x1b[2J")) << first;
  EXPECT_TRUE(Has(first, "Hello")) << first;
  // Nothing was drawn since the last frame and Output() has already handed over the earlier bytes,
  // so even an empty frame's wrapping would show up here.
  s.session.Flush();
  EXPECT_EQ(s.pty.Output(), "");
  // "Hello" left the cursor at column 10; going back to column 5 makes the J replace the H, a
  // change of one cell.
  s.screen.Locate(3, 5);
  s.screen.PutText("J");
  s.session.Flush(kBell);
  const std::string change = s.pty.Output();
  EXPECT_FALSE(Has(change, "\x1b[2J")) << change;
  EXPECT_TRUE(Has(change, "J\x1b[?2026l\a")) << change;
}

TEST(TerminalSessionTest, TheBellOfABeepAndOfTheBellTonesGoesOutAfterTheScreen) {
  // CODAVERT_SOUND=bell rings once for each pair of tones, through the
  // session like a beep, so that it never cuts into a frame (the sound part
  // is given no descriptor of the terminal: that is the speaker's alone).
  SessionOnPty s;
  TerminalSound sound(s.session, "bell", -1);
  // Sends the clearing first frame now, so that the output read below holds only the changes and
  // the bells.
  s.session.Flush();
  (void)s.pty.Output();
  s.screen.Locate(3, 5);
  s.screen.PutText("J");
  sound.Beep();
  EXPECT_TRUE(Has(s.pty.Output(), "J\x1b[?2026l\a"));
  s.screen.PutText("K");
  // Four tones make two pairs and so two bells. No Flush is called here: the K goes out because
  // ringing sends the pending screen first.
  for (int i = 0; i < 4; ++i) sound.Tone(523, 0.01);
  const std::string tones = s.pty.Output();
  EXPECT_TRUE(Has(tones, "K\x1b[?2026l")) << tones;
  EXPECT_EQ(std::count(tones.begin(), tones.end(), '\a'), 2) << tones;
  EXPECT_GT(tones.find('\a'), tones.find("\x1b[?2026l")) << tones;
}

TEST(TerminalSessionTest, InputModesGoOnOnceAndTheKeyboardFlagFollowsTheAnswer) {
  SessionOnPty s(kRows, kCols, /*mouse=*/true);
  s.session.AskTerminal();
  EXPECT_EQ(s.pty.Output(), kInputQueries);
  s.session.ModesOn();
  s.session.ModesOn();
  // The whole output is compared, so a second ModesOn that sent anything would fail. The keyboard
  // flag is still false because no answer has been reported yet.
  EXPECT_EQ(s.pty.Output(), InputModesOn({.keyboard_protocol = false, .mouse = true}));
  s.session.KeyboardProtocolFound();
  s.session.KeyboardProtocolFound();
  EXPECT_EQ(s.pty.Output(), "\x1b[>1u");
  s.session.ModesOff();
  // Both are switched off, the keyboard protocol too, although it was added after ModesOn.
  EXPECT_EQ(s.pty.Output(), InputModesOff({.keyboard_protocol = true, .mouse = true}));
}

TEST(TerminalSessionTest, ReleaseGivesTheModesBackAndReclaimRepaintsEverything) {
  SessionOnPty s;
  s.screen.PutText("Screen");
  s.session.Flush();
  (void)s.pty.Output();
  s.session.Release();
  const std::string released = s.pty.Output();
  EXPECT_TRUE(Has(released, "\x1b[?25h\r\n")) << released;
  EXPECT_TRUE(SameModes(s.pty.Modes(), s.pty.cooked));
  s.session.Reclaim();
  EXPECT_EQ(s.pty.Modes().c_lflag & ICANON, 0u);
  // The model has not changed since the last frame, so the text can only come from a full repaint
  // after Reclaim.
  s.session.Flush();
  const std::string again = s.pty.Output();
  EXPECT_TRUE(Has(again, "\x1b[2J")) << again;
  EXPECT_TRUE(Has(again, "Screen")) << again;
}

TEST(TerminalSessionTest, ATooSmallTerminalShowsItsSizeOnceAndAResizeBringsTheScreenBack) {
  // The pair takes rows first, while the message gives columns first: 20 rows and 70 columns read
  // "70 x 20".
  SessionOnPty s(20, 70);
  ASSERT_TRUE(s.session.too_small());
  s.screen.PutText("Screen");
  s.session.Flush();
  const std::string message = s.pty.Output();
  EXPECT_TRUE(Has(message, "This one is 70 x 20.")) << message;
  EXPECT_FALSE(Has(message, "Screen")) << message;
  s.session.Flush();
  EXPECT_EQ(s.pty.Output(), "");

  s.pty.Resize(kRows, kCols);
  ::raise(SIGWINCH);
  s.session.HandleSignals();
  EXPECT_FALSE(s.session.too_small());
  s.session.Flush();
  // The text was put into the model while the terminal was too small; it was kept there and is
  // painted now without being drawn again.
  EXPECT_TRUE(Has(s.pty.Output(), "Screen"));
}

TEST(TerminalSessionTest, AnEndFromOutsideEndsThroughTheEndWatchAndLeavesThePromptBelow) {
  struct Case {
    int signal;
    bool gone;  // ends as TerminalGone rather than Terminated
  } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, true}};
  for (const Case& c : cases) {
    // Each signal gets a new session, which must start with no end asked for although the previous
    // round raised one.
    SessionOnPty s;
    EXPECT_FALSE(s.session.EndAsked());
    ::raise(c.signal);
    // raise() returns only after the handler has run in this thread, so the request can be seen at
    // once.
    EXPECT_TRUE(s.session.EndAsked()) << c.signal;
    try {
      s.session.EndProgram();
    } catch (const Terminated& e) {
      EXPECT_FALSE(c.gone);
      EXPECT_EQ(e.signal, c.signal);
    } catch (const TerminalGone&) {
      EXPECT_TRUE(c.gone) << c.signal;
    }
    EXPECT_EQ(s.session.end(), TerminalSession::End::kSignal);
    s.session.LeaveAtEnd();
    const std::string out = s.pty.Output();
    EXPECT_TRUE(out.ends_with("\x1b[?25h\r\n")) << out;
  }
}

TEST(TerminalSessionTest, ATerminalThatTakesNoMoreOutputIsGone) {
  SessionOnPty s;
  ::close(s.pty.master);
  // The number of a closed descriptor can be given to another file, so it is not kept.
  s.pty.master = -1;
  s.screen.PutText("x");
  // Flush itself must not throw when the write fails; the loss is remembered and thrown by
  // CheckGone.
  s.session.Flush();
  EXPECT_THROW(s.session.CheckGone(), TerminalGone);
}

}  // namespace
}  // namespace codavert
