// Key decoding: real terminal byte sequences to the program's key texts, split
// input, the lone Esc, UTF-8, unknown and broken sequences, and the
// differences the terminfo entries of several terminal types make.
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace codavert {
namespace {

using Keys = std::vector<std::string>;

// The text of an extended key: code 0 and the scan code.
std::string X(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// Feeds each chunk and collects the keys; with timeout, the input must then be
// pending and the decoder is told that nothing more came. Afterwards nothing
// may be pending.
Keys Decode(KeyDecoder& d, const std::vector<std::string>& chunks, bool timeout = false) {
  Keys keys;
  for (const auto& chunk : chunks) {
    d.Feed(chunk);
    while (auto k = d.Next()) keys.push_back(*k);
  }
  if (timeout) {
    EXPECT_TRUE(d.Pending());
    d.Timeout();
    while (auto k = d.Next()) keys.push_back(*k);
  }
  EXPECT_FALSE(d.Pending());
  return keys;
}

struct Case {
  const char* name;
  std::vector<std::string> chunks;
  Keys want;
  bool timeout = false;
};

TEST(KeyDecoderTest, DecodesTerminalSequences) {
  const std::string nul(1, '\0');
  const Case cases[] = {
      // xterm
      {"xterm F1", {"\x1bOP"}, {X(59)}},
      {"xterm F5", {"\x1b[15~"}, {X(63)}},
      {"xterm F12", {"\x1b[24~"}, {X(134)}},
      {"xterm Shift+F1", {"\x1b[1;2P"}, {X(84)}},
      {"xterm Ctrl+F5 Alt+F10", {"\x1b[15;5~\x1b[21;3~"}, {X(98), X(113)}},
      {"xterm Shift/Ctrl/Alt+F11, F12",
       {"\x1b[23;2~\x1b[23;5~\x1b[23;3~\x1b[24;2~\x1b[24;5~\x1b[24;3~"},
       {X(135), X(137), X(139), X(136), X(138), X(140)}},
      {"xterm arrows, both forms", {"\x1b[A\x1bOB\x1b[C\x1bOD"}, {X(72), X(80), X(77), X(75)}},
      {"xterm Ctrl+arrows",
       {"\x1b[1;5A\x1b[1;5B\x1b[1;5D\x1b[1;5C"},
       {X(141), X(145), X(115), X(116)}},
      {"xterm Shift+Up is Up", {"\x1b[1;2A"}, {X(72)}},
      {"xterm Home End", {"\x1b[H\x1bOF\x1b[1;5H\x1b[1;5F"}, {X(71), X(79), X(119), X(117)}},
      {"PgUp PgDn Ins Del, Ctrl forms",
       {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~\x1b[5;5~\x1b[6;5~\x1b[2;5~\x1b[3;5~"},
       {X(73), X(81), X(82), X(83), X(132), X(118), X(146), X(147)}},
      {"Shift+Tab", {"\x1b[Z"}, {X(15)}},
      {"keypad Enter in application mode", {"\x1bOM"}, {"\r"}},
      // Linux console and VT220
      {"linux F1 F5", {"\x1b[[A\x1b[[E"}, {X(59), X(63)}},
      {"linux Home End", {"\x1b[1~\x1b[4~"}, {X(71), X(79)}},
      {"vt220 F6 F10", {"\x1b[17~\x1b[21~"}, {X(64), X(68)}},
      // Alt, Ctrl and plain keys
      {"Alt+X either case", {"\x1bx\x1bX"}, {X(45), X(45)}},
      {"Alt+Q Alt+M", {"\x1bq\x1bm"}, {X(16), X(50)}},
      {"Alt+O alone", {"\x1bO"}, {X(24)}, true},
      {"Alt+1 Alt+9 Alt+0",
       {"\x1b"
        "1\x1b"
        "9\x1b"
        "0"},
       {X(120), X(128), X(129)}},
      {"Alt with punctuation has no key", {"\x1b;a"}, {"a"}},
      {"Ctrl+A Ctrl+Z", {"\x01\x1a"}, {"\x01", "\x1a"}},
      {"Enter Tab", {"\r\t"}, {"\r", "\t"}},
      {"Ctrl+@", {nul}, {X(3)}},
      {"Backspace and Ctrl+Backspace", {"\x7f\b"}, {"\b", "\x7f"}},
      {"printable", {"Nq 7"}, {"N", "q", " ", "7"}},
      // Esc
      {"lone Esc after the timeout", {"\x1b"}, {"\x1b"}, true},
      {"Esc Esc", {"\x1b\x1b"}, {"\x1b", "\x1b"}, true},
      {"Esc before Enter", {"\x1b\r"}, {"\x1b", "\r"}},
      // UTF-8
      {"e acute, u umlaut, pound", {"\xc3\xa9\xc3\xbc\xc2\xa3"}, {"\x82", "\x81", "\x9c"}},
      {"n tilde, one half, box corner", {"\xc3\xb1\xc2\xbd\xe2\x95\x94"}, {"\xa4", "\xab", "\xc9"}},
      {"euro sign is not in the set",
       {"\xe2\x82\xac"
        "a"},
       {"a"}},
      {"emoji is not in the set",
       {"\xf0\x9f\x98\x80"
        "b"},
       {"b"}},
      {"broken UTF-8 keeps the next byte",
       {"\xc3"
        "a\xa9"
        "b"},
       {"a", "b"}},
      // Unknown and broken sequences
      {"unknown CSI then a letter", {"\x1b[99~x"}, {"x"}},
      {"Alt+Up has no key", {"\x1b[1;3Ay"}, {"y"}},
      {"SGR mouse report", {"\x1b[<0;12;5Mz\x1b[<0;12;5m"}, {"z"}},
      {"old mouse report", {"\x1b[M !!q"}, {"q"}},
      {"bracketed paste markers", {"\x1b[200~hi\x1b[201~"}, {"h", "i"}},
      {"focus report and unknown SS3", {"\x1b[I\x1bOzk"}, {"k"}},
      {"CSI broken by Enter", {"\x1b[1;\r"}, {"\r"}},
      {"CSI broken by another sequence", {"\x1b[1\x1b[A"}, {X(72)}},
      {"long unknown CSI dropped whole", {"\x1b[" + std::string(100, '1') + "~x"}, {"x"}},
      {"incomplete CSI dropped at the timeout", {"\x1b[1;5"}, {}, true},
      {"incomplete UTF-8 dropped at the timeout", {"\xe2\x95"}, {}, true},
      // Split feeds
      {"split CSI", {"\x1b[", "1;", "5D"}, {X(115)}},
      {"split SS3", {"\x1b", "O", "P"}, {X(59)}},
      {"split Alt+X", {"\x1b", "x"}, {X(45)}},
      {"split UTF-8", {"\xe2", "\x95", "\x94"}, {"\xc9"}},
      {"split mouse report", {"\x1b[M", " !", "!w"}, {"w"}},
      {"split linux F2", {"\x1b[", "[", "B"}, {X(60)}},
  };
  for (const auto& c : cases) {
    KeyDecoder d(LoadKeyStrings("xterm-256color"));
    EXPECT_EQ(Decode(d, c.chunks, c.timeout), c.want) << c.name;
  }
}

TEST(KeyDecoderTest, CharactersArriveInTheLocalesCodeset) {
  struct CodesetCase {
    const char* codeset;
    std::string typed;
    Keys want;
  } cases[] = {
      // Latin-1: é, £ and ½ are one byte each; ¤ has no CP437 code.
      {"ISO-8859-1", "\xe9\xa3\xbd\xa4x", {"\x82", "\x9c", "\xab", "x"}},
      // Latin-9 puts the euro sign where Latin-1 has ¤; é stays.
      {"ISO-8859-15", "\xa4\xe9", {"\x82"}},
      // The PC's own code page arrives unchanged.
      {"CP437", "\x82\xc9", {"\x82", "\xc9"}},
      // Plain ASCII has no characters above 127: a UTF-8 é is still read.
      {"ANSI_X3.4-1968", "\xc3\xa9", {"\x82"}},
      // In UTF-8 a lone Latin-1 byte is no character.
      {"UTF-8", "\xc3\xa9\xe9x", {"\x82", "x"}},
  };
  for (const auto& c : cases) {
    KeyDecoder d(LoadKeyStrings("xterm-256color"), c.codeset);
    EXPECT_EQ(Decode(d, {c.typed}), c.want) << c.codeset;
  }
}

TEST(KeyDecoderTest, KeysWaitingBeforeAnEscAreNotHeldBack) {
  KeyDecoder d(LoadKeyStrings("xterm-256color"));
  d.Feed("a\x1b");
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(d.Next(), "a");
  EXPECT_TRUE(d.Pending());
  EXPECT_EQ(d.Next(), std::nullopt);
  d.Feed("[B");
  EXPECT_EQ(d.Next(), X(80));
  EXPECT_FALSE(d.Pending());
}

TEST(KeyDecoderTest, FollowsTheTerminfoEntry) {
  struct TermCase {
    const char* term;
    std::string bytes;
    Keys want;
  } cases[] = {
      // kbs is DEL on xterm and the Linux console, ^H on the VT220.
      {"xterm-256color", "\x7f\b", {"\b", "\x7f"}},
      {"linux", "\x7f\b", {"\b", "\x7f"}},
      {"vt220", "\b\x7f", {"\b", "\x7f"}},
      // The Linux console sends Shift+Tab as ESC Tab; elsewhere that is Esc, Tab.
      {"linux", "\x1b\t", {X(15)}},
      {"xterm-256color", "\x1b\t", {"\x1b", "\t"}},
      // rxvt's Ctrl+Left and Home come from its entry.
      {"rxvt", "\x1bOd\x1b[7~\x1b[11~", {X(115), X(71), X(59)}},
      {"xterm-256color", "\x1bOd", {}},
      // An unknown terminal still gets the built-in sequences.
      {"no-such-terminal-type",
       "\x7f\x1bOP\x1b[15~\x1b[[B\x1b[1;5C",
       {"\b", X(59), X(63), X(60), X(116)}},
      {"", "\x1b[24~\x1bz", {X(134), X(44)}},
  };
  for (const auto& c : cases) {
    KeyDecoder d(LoadKeyStrings(c.term));
    EXPECT_EQ(Decode(d, {c.bytes}), c.want) << c.term << " " << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace codavert
