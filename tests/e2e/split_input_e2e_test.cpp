// Input that comes in pieces or in 8-bit forms, in the real program on a
// pseudo-terminal: a reply or a report split across reads is taken whole,
// however long the pauses inside a string, or however long the whole when
// each piece follows soon after the one before; and a cursor report with
// the 8-bit CSI after a command is a report, not keys at the prompt.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

// Starts the program with the given ESCDELAY (empty: its own), sends the
// pieces with the pause before each but the first, then N: the screen must
// be the main screen after the keys given and N, so no byte of the pieces
// was taken for a key of its own.
void ExpectPacedInput(const char* escdelay, const std::vector<std::string>& pieces,
                      std::chrono::milliseconds pause, std::vector<std::string> keys) {
  LaunchOptions o;
  if (*escdelay != '\0') o.env.emplace_back("ESCDELAY", escdelay);
  PtySession s(o);
  ASSERT_EQ(StartToMainScreen(s), "");
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) s.Pump(pause);
    s.Send(pieces[i]);
  }
  s.Send("N");
  keys.insert(keys.begin(), " ");
  keys.emplace_back("N");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen(keys)), "");
}

TEST(SplitInputE2eTest, AColourReplySplitByAPauseTypesNoKeys) {
  // Over a slow link: the rest of the string comes long after ESCDELAY.
  ExpectPacedInput("", {"\x1b]11;", "rgb:0000/0000/0000\a"}, 300ms, {});
}

TEST(SplitInputE2eTest, ALongSequenceInPiecesTypesNoKeys) {
  // ESC [ and 100 KB of parameters in 4 KB pieces, each well within
  // ESCDELAY of the one before, the whole four times as long; then its
  // final byte, which is also the M command in lower case.
  std::string piece;
  while (piece.size() < 4096) piece += "1;";
  std::vector<std::string> pieces{"\x1b["};
  pieces.insert(pieces.end(), 25, piece);
  pieces.emplace_back("m");
  ExpectPacedInput("300", pieces, 50ms, {});
}

TEST(SplitInputE2eTest, AMouseReportInPiecesIsAClick) {
  // A click on the Help letter, its report in pieces 200 ms apart: its
  // final M is no Mnemonic command. N then turns the help's page.
  ExpectPacedInput("400", {"\x1b[<0;", "4;", "1", "M", "\x1b[<0;4;1m"}, 200ms, {"L"});
}

// The row's text with its trailing spaces cut.
std::string Trimmed(const PtySession& s, int row) {
  std::string t = s.RowText(row);
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// Runs a command and answers the cursor query that follows it with the
// report introduced by csi; the prompt must then stand where the output
// ended, with nothing typed at it.
void ExpectReportAfterCommand(LaunchOptions o, std::string_view csi) {
  o.answer_queries = false;  // the test answers
  PtySession s(o);
  // The main screen, whose frames a Latin-1 locale shows in look-alikes.
  ASSERT_TRUE(WaitForStartScreen(s)) << s.Dump();
  s.Send(" ");
  ASSERT_TRUE(s.WaitFor([&] { return s.RowText(25).find("Run-Command") != std::string::npos; }))
      << s.Dump();
  const std::string prompt = s.workdir().string() + ">";
  s.Send("R");
  ASSERT_TRUE(s.WaitFor([&] { return Trimmed(s, 3) == prompt; })) << s.Dump();
  const std::size_t before = s.output().size();
  s.Send("echo hello\r");
  ASSERT_TRUE(s.WaitFor([&] { return s.output().find("\x1b[6n", before) != std::string::npos; }))
      << s.Dump();
  s.Send(std::string(csi) + std::to_string(s.CursorRow()) + ";" + std::to_string(s.CursorCol()) +
         "R");
  ASSERT_TRUE(s.WaitFor([&] { return Trimmed(s, 7) == prompt; })) << s.Dump();
  // Longer than the report's wait, so keys would have come by now.
  s.Pump(800ms);
  EXPECT_EQ(Trimmed(s, 7), prompt) << s.Dump();
  EXPECT_EQ(Trimmed(s, 4), "hello") << s.Dump();
}

TEST(SplitInputE2eTest, AnEightBitCursorReportAfterACommandIsNoKeys) {
  // U+009B in UTF-8, and the one byte 0x9B where the locale is Latin-1.
  ExpectReportAfterCommand({}, "\xc2\x9b");
  LaunchOptions latin1;
  latin1.env.emplace_back("LANG", "C.ISO-8859-1");
  latin1.env.emplace_back("LC_ALL", "C.ISO-8859-1");
  ExpectReportAfterCommand(latin1, "\x9b");
}

}  // namespace
}  // namespace codavert::e2e
