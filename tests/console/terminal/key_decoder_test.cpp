// Input decoding: real terminal byte sequences to the program's key texts,
// legacy and keyboard-protocol forms alike, mouse reports, cursor reports and
// terminal replies, strings the terminal sends, split input, the lone Esc,
// UTF-8, unknown and broken sequences, and the differences the terminfo
// entries of several terminal types make.
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <variant>
#include <vector>

namespace codavert {
namespace {

using Keys = std::vector<std::string>;

// An event as a test names it: a key by its text, anything else in angle
// brackets ("<press left 5,12>", "<cursor 3,4>", "<flags 1>", "<attributes>").
std::string Describe(const InputEvent& event) {
  if (const auto* k = std::get_if<KeyEvent>(&event)) return k->text;
  if (const auto* m = std::get_if<MouseEvent>(&event)) {
    constexpr const char* kActions[] = {"press", "release", "wheel-up", "wheel-down"};
    constexpr const char* kButtons[] = {"left", "middle", "right", "none"};
    return std::string("<") + kActions[static_cast<int>(m->action)] + " " +
           kButtons[static_cast<int>(m->button)] + " " + std::to_string(m->row) + "," +
           std::to_string(m->col) + ">";
  }
  if (const auto* c = std::get_if<CursorReport>(&event)) {
    return "<cursor " + std::to_string(c->row) + "," + std::to_string(c->col) + ">";
  }
  const auto& r = std::get<TerminalReply>(event);
  if (r.kind == TerminalReply::Kind::kKeyboardFlags)
    return "<flags " + std::to_string(r.value) + ">";
  return "<attributes>";
}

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
    while (auto k = d.Next()) keys.push_back(Describe(*k));
  }
  while (auto k = d.Next()) keys.push_back(Describe(*k));
  if (timeout) {
    EXPECT_TRUE(d.Pending());
    d.Timeout();
    while (auto k = d.Next()) keys.push_back(Describe(*k));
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

// Every case decodes on xterm; a case with timeout ends with nothing more
// coming.
void ExpectCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    KeyDecoder d(LoadKeyStrings("xterm-256color"));
    EXPECT_EQ(Decode(d, c.chunks, c.timeout), c.want) << c.name;
  }
}

TEST(KeyDecoderTest, DecodesTerminalSequences) {
  const std::string nul(1, '\0');
  const std::vector<Case> cases = {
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
      // ESC X may also open a string: Alt+Shift+X waits for the timeout.
      {"Alt+X either case", {"\x1bx\x1bX"}, {X(45), X(45)}, true},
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
      {"Backspace and Ctrl+H where Backspace sends DEL", {"\x7f\b"}, {"\b", "\b"}},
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
      {"SGR mouse report",
       {"\x1b[<0;12;5Mz\x1b[<0;12;5m"},
       {"<press left 5,12>", "z", "<release left 5,12>"}},
      {"old mouse report", {"\x1b[M !!q"}, {"<press left 1,1>", "q"}},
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
      {"split mouse report", {"\x1b[M", " !", "!w"}, {"<press left 1,1>", "w"}},
      {"split linux F2", {"\x1b[", "[", "B"}, {X(60)}},
  };
  ExpectCases(cases);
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

TEST(KeyDecoderTest, TypedCharactersAreTheirCodesInTheChosenPage) {
  const PcPage russian = PcPage::Build(*FindPage(kPcPages, "866"));
  const PcPage western = PcPage::Build(*FindPage(kPcPages, "850"));
  struct PageCase {
    const char* codeset;
    const PcPage& page;
    std::string typed;
    Keys want;
  } cases[] = {
      // UTF-8 А and я, and я as the keyboard protocol reports it; é is not
      // in 866 and is dropped; ☺ keeps its PC code.
      {"UTF-8",
       russian,
       "\xd0\x90\xd1\x8f\x1b[1103u\xc3\xa9\xe2\x98\xbax",
       {"\x80", "\xef", "\xef", "\x01", "x"}},
      // KOI8-R's А (0xE1) and я (0xD1).
      {"KOI8-R", russian, "\xe1\xd1", {"\x80", "\xef"}},
      // Latin 1's ¤, which 437 lacks, is 850's 0xCF; é stays 0x82.
      {"ISO-8859-1", western, "\xa4\xe9", {"\xcf", "\x82"}},
  };
  for (const auto& c : cases) {
    KeyDecoder d(LoadKeyStrings("xterm-256color"), c.codeset);
    d.UseCodePage(c.page);
    EXPECT_EQ(Decode(d, {c.typed}), c.want) << c.codeset;
  }
}

TEST(KeyDecoderTest, KeysWaitingBeforeAnEscAreNotHeldBack) {
  KeyDecoder d(LoadKeyStrings("xterm-256color"));
  d.Feed("a\x1b");
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(d.NextInput(), (Input{"a", std::nullopt}));
  EXPECT_TRUE(d.Pending());
  EXPECT_EQ(d.Next(), std::nullopt);
  d.Feed("[B");
  EXPECT_EQ(d.NextInput(), (Input{X(80), std::nullopt}));
  EXPECT_FALSE(d.Pending());
}

TEST(KeyDecoderTest, KeyboardProtocolKeysGiveTheKeyTextsOfTheirLegacyForms) {
  // Each key in its CSI u form (what a terminal sends with the protocol on)
  // and, where it has one, its legacy form: both give the same key text.
  struct ProtocolCase {
    const char* name;
    std::string protocol;
    std::string legacy;  // empty: none (or only after a timeout)
    Keys want;
  } cases[] = {
      {"Esc", "\x1b[27u", "", {"\x1b"}},
      {"Shift+Esc", "\x1b[27;2u", "", {"\x1b"}},
      {"Enter", "\x1b[13u", "\r", {"\r"}},
      {"Tab, Shift+Tab", "\x1b[9u\x1b[9;2u", "\t\x1b[Z", {"\t", X(15)}},
      {"Backspace", "\x1b[127u", "\x7f", {"\b"}},
      {"Ctrl+Backspace", "\x1b[127;5u", "", {"\x7f"}},
      {"Ctrl+A, Ctrl+H, Ctrl+Z",
       "\x1b[97;5u\x1b[104;5u\x1b[122;5u",
       "\x01\b\x1a",
       {"\x01", "\b", "\x1a"}},
      {"Ctrl+Shift+A", "\x1b[97;6u", "\x01", {"\x01"}},
      {"Ctrl+A with Caps Lock and Num Lock", "\x1b[97;197u", "\x01", {"\x01"}},
      {"Ctrl+[ Ctrl+\\ Ctrl+] Ctrl+^ Ctrl+_",
       "\x1b[91;5u\x1b[92;5u\x1b[93;5u\x1b[54;5u\x1b[45;5u",
       "",
       {"\x1b", "\x1c", "\x1d", "\x1e", "\x1f"}},
      {"Ctrl+2, Ctrl+Space", "\x1b[50;5u\x1b[32;5u", std::string(2, '\0'), {X(3), X(3)}},
      {"Alt+X, Alt+Shift+X", "\x1b[120;3u\x1b[120;4u", "\x1bX\x1bx", {X(45), X(45)}},
      {"Alt+1 Alt+0",
       "\x1b[49;3u\x1b[48;3u",
       "\x1b"
       "1\x1b"
       "0",
       {X(120), X(129)}},
      {"Shift+a, e acute", "\x1b[97;2u\x1b[233u", "A\xc3\xa9", {"A", "\x82"}},
      {"keypad 0, +, Enter",
       "\x1b[57399u\x1b[57413u\x1b[57414u",
       "\x1bOp\x1bOk\x1bOM",
       {"0", "+", "\r"}},
      {"keypad Up and PgDn without Num Lock",
       "\x1b[57419u\x1b[57422u",
       "\x1b[A\x1b[6~",
       {X(72), X(81)}},
      {"keypad 5 without Num Lock", "\x1b[57427u", "\x1bOE", {}},
      {"Ctrl+Up, Ctrl+PgUp with lock keys",
       "\x1b[1;69A\x1b[5;133~",
       "\x1b[1;5A\x1b[5;5~",
       {X(141), X(132)}},
      {"F1 and Ctrl+F5 keep their forms",
       "\x1b[P\x1b[1P\x1b[15;5~",
       "\x1bOP\x1bOP\x1b[15;5~",
       {X(59), X(59), X(98)}},
      {"a key released is no key", "\x1b[97;5:3u", "", {}},
      {"Super, Ctrl+Alt and media keys have no PC key", "\x1b[97;9u\x1b[97;7u\x1b[57428u", "", {}},
  };
  for (const auto& c : cases) {
    KeyDecoder d(LoadKeyStrings("xterm-256color"));
    EXPECT_EQ(Decode(d, {c.protocol}), c.want) << c.name << " (protocol)";
    if (c.legacy.empty()) continue;
    KeyDecoder legacy(LoadKeyStrings("xterm-256color"));
    EXPECT_EQ(Decode(legacy, {c.legacy}), c.want) << c.name << " (legacy)";
  }
}

TEST(KeyDecoderTest, StringsFromTheTerminalAreSkippedWhole) {
  ExpectCases({
      {"OSC colour reply ended by BEL", {"\x1b]11;rgb:0000/0000/0000\ar"}, {"r"}},
      {"OSC title ended by ST", {"\x1b]0;title\x1b\\q"}, {"q"}},
      {"DCS setting reply", {"\x1bP1$r0m\x1b\\k"}, {"k"}},
      {"DCS version reply", {"\x1bP>|xterm(388)\x1b\\a"}, {"a"}},
      {"APC, PM and SOS",
       {"\x1b_Gi=1;OK\x1b\\x\x1b^secret\x1b\\y\x1bXsos text\x1b\\z"},
       {"x", "y", "z"}},
      {"UTF-8 inside a string", {"\x1b]2;\xc3\xa9t\xc3\xa9\a!"}, {"!"}},
      {"split over several reads", {"\x1b]11;rgb:00", "00/0000", "/0000\a", "n"}, {"n"}},
      {"ST split after its ESC", {"\x1b]0;t\x1b", "\\m"}, {"m"}},
      {"cut off by Enter", {"\x1b]0;abc\r"}, {"\r"}},
      {"cut off by a new sequence", {"\x1b]0;abc\x1b[A"}, {X(72)}},
      {"too long: dropped, the rest decoded",
       {"\x1b]" + std::string(4096, 'a') + "bc"},
       {"b", "c"}},
      {"unfinished string dropped at the timeout", {"\x1b]0;abc"}, {}, true},
      // Alt+P and Alt+X send what opens a DCS and an SOS.
      {"Alt+P alone", {"\x1bP"}, {X(25)}, true},
      {"Alt+X alone", {"\x1bX"}, {X(45)}, true},
      {"Alt+P twice in one read", {"\x1bP\x1bP"}, {X(25), X(25)}, true},
      {"Alt+] alone has no key", {"\x1b]"}, {}, true},
  });
}

TEST(KeyDecoderTest, MouseReportsBecomeMouseEvents) {
  ExpectCases({
      {"SGR buttons",
       {"\x1b[<0;3;4M\x1b[<1;3;4M\x1b[<2;3;4m"},
       {"<press left 4,3>", "<press middle 4,3>", "<release right 4,3>"}},
      {"SGR with Ctrl held", {"\x1b[<16;3;4M"}, {"<press left 4,3>"}},
      {"SGR wheel",
       {"\x1b[<64;10;20M\x1b[<65;10;20M"},
       {"<wheel-up none 20,10>", "<wheel-down none 20,10>"}},
      {"sideways wheel and motion make no event", {"\x1b[<66;1;1M\x1b[<32;5;5Mz"}, {"z"}},
      {"beyond an 80 x 25 screen", {"\x1b[<0;200;60M"}, {"<press left 60,200>"}},
      {"coordinates out of range", {"\x1b[<0;0;5M\x1b[<0;99999999999;5M\x1b[<0;5Mz"}, {"z"}},
      {"broken report", {"\x1b[<0;12\r"}, {"\r"}},
      {"split SGR report", {"\x1b[<0;1", "2;5", "M"}, {"<press left 5,12>"}},
      {"old form: press, release, wheel",
       {"\x1b[M !!\x1b[M#!!\x1b[M`+5"},
       {"<press left 1,1>", "<release none 1,1>", "<wheel-up none 21,11>"}},
      {"old form at column 0", {"\x1b[M  !x"}, {"x"}},
  });
}

TEST(KeyDecoderTest, CursorReportsAreTakenOnlyWhenAwaited) {
  KeyDecoder d(LoadKeyStrings("xterm-256color"));
  // Unasked, the bytes of a report at row 1, column 2 are Shift+F3.
  EXPECT_EQ(Decode(d, {"\x1b[1;2R"}), Keys{X(86)});

  d.AwaitCursorReport();
  d.Feed("a\x1b[12;4");
  EXPECT_EQ(d.TakeCursorReport(), std::nullopt);
  d.Feed("0Rb");
  EXPECT_EQ(d.TakeCursorReport(), (CursorReport{12, 40}));
  // The keys around it stay, in order; the next such bytes are keys again.
  d.Feed("\x1b[1;2R");
  EXPECT_EQ(Decode(d, {}), (Keys{"a", "b", X(86)}));
}

TEST(KeyDecoderTest, TerminalRepliesAreTakenApartFromTheKeys) {
  KeyDecoder d(LoadKeyStrings("xterm-256color"));
  d.Feed("x\x1b[?1u");
  EXPECT_EQ(d.TakeTerminalReply(), (TerminalReply{TerminalReply::Kind::kKeyboardFlags, 1}));
  d.Feed("y\x1b[?62;22c");
  EXPECT_EQ(d.TakeTerminalReply(), (TerminalReply{TerminalReply::Kind::kDeviceAttributes, 0}));
  EXPECT_EQ(d.TakeTerminalReply(), std::nullopt);
  EXPECT_EQ(Decode(d, {}), (Keys{"x", "y"}));
  // Replies nobody takes are no input.
  d.Feed("\x1b[?0u\x1b[?1;2cz");
  EXPECT_EQ(d.NextInput(), (Input{"z", std::nullopt}));
  EXPECT_EQ(d.NextInput(), std::nullopt);
}

TEST(KeyDecoderTest, AnEndlessSequenceIsSkippedAsItComes) {
  // ESC [ and 100 KB of parameters, read as a terminal delivers them: no
  // key comes of it, and the key after its end is decoded.
  for (const char* end : {"m", ""}) {
    KeyDecoder d(LoadKeyStrings("xterm-256color"));
    std::vector<std::string> chunks{"\x1b["};
    for (int i = 0; i < 400; ++i) {
      std::string chunk;
      for (int j = 0; j < 128; ++j) chunk += "1;";
      chunks.push_back(chunk);
    }
    chunks.emplace_back(end);
    const bool timeout = *end == '\0';
    EXPECT_EQ(Decode(d, chunks, timeout), Keys{}) << end;
    EXPECT_EQ(Decode(d, {"q"}), Keys{"q"}) << end;
  }
}

TEST(KeyDecoderTest, FollowsTheTerminfoEntry) {
  struct TermCase {
    const char* term;
    std::string bytes;
    Keys want;
  } cases[] = {
      // kbs is DEL on xterm and the Linux console, ^H on the VT220.
      // Backspace and Ctrl+H (^H) give 8 everywhere; where Backspace sends
      // ^H, DEL is Ctrl+Backspace, 127.
      {"xterm-256color", "\x7f\b", {"\b", "\b"}},
      {"linux", "\x7f\b", {"\b", "\b"}},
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
