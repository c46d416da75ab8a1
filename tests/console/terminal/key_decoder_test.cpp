// Input decoding: real terminal byte sequences to the program's key texts,
// legacy and keyboard-protocol forms alike, mouse reports, cursor reports and
// terminal replies, strings the terminal sends, split input, the lone Esc,
// UTF-8, unknown and broken sequences, and the differences the terminfo
// entries of several terminal types make.
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "console/model/cp437.h"
#include "tests/support/input_names.h"
#include "tests/support/key_strings.h"

namespace codavert {
namespace {

using Keys = std::vector<std::string>;
using testing::KeyStringsOf;
using Clock = KeyDecoder::Clock;
using std::chrono::milliseconds;

// The pause that settles an unfinished sequence, and a time to feed at
// where the time does not matter.
constexpr milliseconds kPause(40);
constexpr Clock::time_point kT0{};

// A decoder for a terminal type, in UTF-8 or the given codeset.
KeyDecoder DecoderFor(std::string_view term, std::string_view codeset = "UTF-8") {
  return KeyDecoder(KeyStringsOf(term), codeset, kPause);
}

// An event as a test names it: a key by its text, anything else in angle
// brackets.
std::string Describe(const InputEvent& event) {
  return std::visit(
      [](const auto& e) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(e)>, KeyEvent>) {
          return e.text;
        } else {
          return testing::NameOf(e);
        }
      },
      event);
}

// The text of an extended key: code 0 and the scan code.
std::string X(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// Feeds each chunk and collects the keys; with timeout, the input must then
// wait for a pause and the decoder is told that nothing more came.
// Afterwards nothing may wait for one.
Keys Decode(KeyDecoder& d, const std::vector<std::string>& chunks, bool timeout = false) {
  Keys keys;
  for (const auto& chunk : chunks) {
    d.Feed(chunk, kT0);
    while (auto k = d.Next()) keys.push_back(Describe(*k));
  }
  while (auto k = d.Next()) keys.push_back(Describe(*k));
  if (timeout) {
    EXPECT_TRUE(d.SettleTime());
    d.Settle();
    while (auto k = d.Next()) keys.push_back(Describe(*k));
  }
  EXPECT_FALSE(d.SettleTime());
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
    auto d = DecoderFor("xterm-256color");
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
      // A character the page has no code for is no key, but comes as such.
      {"euro sign is not in the set",
       {"\xe2\x82\xac"
        "a"},
       {"<no code U+20AC>", "a"}},
      {"emoji is not in the set",
       {"\xf0\x9f\x98\x80"
        "b"},
       {"<no code U+1F600>", "b"}},
      {"euro sign in the protocol, and with Ctrl (no key) and released (none)",
       {"\x1b[8364u\x1b[8364;5u\x1b[8364;1:3u"},
       {"<no code U+20AC>"}},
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
      {"ISO-8859-1", "\xe9\xa3\xbd\xa4x", {"\x82", "\x9c", "\xab", "<no code U+00A4>", "x"}},
      // Latin-9 puts the euro sign where Latin-1 has ¤; é stays.
      {"ISO-8859-15", "\xa4\xe9", {"<no code U+20AC>", "\x82"}},
      // The PC's own code page arrives unchanged.
      {"CP437", "\x82\xc9", {"\x82", "\xc9"}},
      // Plain ASCII has no characters above 127: a UTF-8 é is still read.
      {"ANSI_X3.4-1968", "\xc3\xa9", {"\x82"}},
      // In UTF-8 a lone Latin-1 byte is no character.
      {"UTF-8", "\xc3\xa9\xe9x", {"\x82", "x"}},
  };
  for (const auto& c : cases) {
    auto d = DecoderFor("xterm-256color", c.codeset);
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
      // in 866 and has no code; ☺ keeps its PC code.
      {"UTF-8",
       russian,
       "\xd0\x90\xd1\x8f\x1b[1103u\xc3\xa9\xe2\x98\xbax",
       {"\x80", "\xef", "\xef", "<no code U+00E9>", "\x01", "x"}},
      // KOI8-R's А (0xE1) and я (0xD1).
      {"KOI8-R", russian, "\xe1\xd1", {"\x80", "\xef"}},
      // Latin 1's ¤, which 437 lacks, is 850's 0xCF; é stays 0x82.
      {"ISO-8859-1", western, "\xa4\xe9", {"\xcf", "\x82"}},
  };
  for (const auto& c : cases) {
    auto d = DecoderFor("xterm-256color", c.codeset);
    d.UseCodePage(c.page);
    EXPECT_EQ(Decode(d, {c.typed}), c.want) << c.codeset;
  }
}

// The PC's glyphs of codes 1..31 and 127, the same on every PC page (the
// IBM PC character set; Python's unicodedata names them WHITE SMILING FACE ..
// BLACK DOWN-POINTING TRIANGLE, HOUSE).
constexpr std::u32string_view kControlGlyphs =
    U"\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B"
    U"\u263C\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F"
    U"\u2194\u25B2\u25BC";
constexpr char32_t kHouse = U'\u2302';

// The UTF-8 bytes of a code point.
std::string Utf8(char32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

// A glyph typed or pasted is a character, not the key of its code: ♪ is
// code 13 as Enter is, but only Enter is the key. On every page (the
// glyphs of the controls are the PC's own on each), typed in UTF-8 and as
// the keyboard protocol reports it; the keys themselves stay keys.
TEST(KeyDecoderTest, AGlyphTypedIsACharacterNotTheKeyOfItsCode) {
  const PcPage russian = PcPage::Build(*FindPage(kPcPages, "866"));
  const PcPage portuguese = PcPage::Build(*FindPage(kPcPages, "860"));
  for (const PcPage* page : {&PcPage::Default(), &russian, &portuguese}) {
    SCOPED_TRACE(page->name().number.data());
    auto d = DecoderFor("xterm-256color");
    d.UseCodePage(*page);
    std::u32string glyphs(kControlGlyphs);
    glyphs += kHouse;
    for (const char32_t glyph : glyphs) {
      const auto code = glyph == kHouse ? 127 : 1 + static_cast<int>(kControlGlyphs.find(glyph));
      const KeyEvent want{std::string(1, static_cast<char>(code)), true};
      for (const std::string& typed :
           {Utf8(glyph), "\x1b[" + std::to_string(static_cast<int>(glyph)) + "u"}) {
        d.Feed(typed, kT0);
        const auto event = d.Next();
        ASSERT_TRUE(event) << code;
        EXPECT_EQ(*event, InputEvent{want}) << code << " " << ::testing::PrintToString(typed);
      }
    }
    EXPECT_EQ(d.Next(), std::nullopt);
  }
  // Enter, Backspace both ways, Tab, Ctrl+A, Esc and the keypad's Enter,
  // sent as bytes and in the protocol, are keys.
  auto d = DecoderFor("xterm-256color");
  d.Feed("\r\b\x7f\t\x01\x1b[13u\x1b[57414u\x1b[97;5u\x1b[27u", kT0);
  for (const char* key : {"\r", "\b", "\b", "\t", "\x01", "\r", "\r", "\x01", "\x1b"}) {
    EXPECT_EQ(d.NextInput(), (Input{key, std::nullopt, false, false}));
  }
  // Through NextInput the flag comes along.
  d.Feed("\xe2\x99\xaa", kT0);
  EXPECT_EQ(d.NextInput(), (Input{"\r", std::nullopt, true, false}));
  // Printable characters are no glyphs of controls: é is 0x82, A is A.
  d.Feed(
      "\xc3\xa9"
      "A",
      kT0);
  EXPECT_EQ(d.NextInput(), (Input{"\x82", std::nullopt, false, false}));
  EXPECT_EQ(d.NextInput(), (Input{"A", std::nullopt, false, false}));
}

TEST(KeyDecoderTest, KeysWaitingBeforeAnEscAreNotHeldBack) {
  auto d = DecoderFor("xterm-256color");
  d.Feed("a\x1b", kT0);
  EXPECT_EQ(d.NextInput(), (Input{"a", std::nullopt, false, false}));
  EXPECT_EQ(d.SettleTime(), kT0 + kPause);
  EXPECT_EQ(d.Next(), std::nullopt);
  d.Feed("[B", kT0);
  EXPECT_EQ(d.NextInput(), (Input{X(80), std::nullopt, false, false}));
  EXPECT_FALSE(d.SettleTime());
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
    auto d = DecoderFor("xterm-256color");
    EXPECT_EQ(Decode(d, {c.protocol}), c.want) << c.name << " (protocol)";
    if (c.legacy.empty()) continue;
    auto legacy = DecoderFor("xterm-256color");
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
      // Past any length the body is skipped to the string's end, never
      // typed: r would open the shell.
      {"too long: skipped to its BEL",
       {"\x1b]0;" + std::string(4096, 'z') + "recho PWNED > pwned\a" + "q"},
       {"q"}},
      {"too long: cut off by a control byte, which is a key",
       {"\x1b]0;" + std::string(4096, 'z') + "recho PWNED > pwned\r\a"},
       {"\r", "\a"}},
      {"too long DCS", {"\x1bP" + std::string(5000, 'z') + "r\x1b\\k"}, {"k"}},
      {"too long 8-bit OSC", {"\xc2\x9d" + std::string(5000, 'z') + "r\xc2\x9ck"}, {"k"}},
      {"too long, in pieces",
       {"\x1b]0;", std::string(3000, 'z'), std::string(3000, 'z'), "r\a", "q"},
       {"q"}},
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
  auto d = DecoderFor("xterm-256color");
  // Unasked, the bytes of a report at row 1, column 2 are Shift+F3.
  EXPECT_EQ(Decode(d, {"\x1b[1;2R"}), Keys{X(86)});

  d.ExpectCursorReport(true);
  d.Feed("a\x1b[12;4", kT0);
  EXPECT_EQ(d.TakeCursorReport(), std::nullopt);
  d.Feed("0Rb", kT0);
  EXPECT_EQ(d.TakeCursorReport(), (CursorReport{12, 40}));
  // The keys around it stay, in order; the next such bytes are keys again.
  d.Feed("\x1b[1;2R", kT0);
  EXPECT_EQ(Decode(d, {}), (Keys{"a", "b", X(86)}));
}

TEST(KeyDecoderTest, TerminalRepliesAreTakenApartFromTheKeys) {
  auto d = DecoderFor("xterm-256color");
  d.Feed("x\x1b[?1u", kT0);
  EXPECT_EQ(d.TakeTerminalReply(), (TerminalReply{TerminalReply::Kind::kKeyboardFlags, 1}));
  d.Feed("y\x1b[?62;22c", kT0);
  EXPECT_EQ(d.TakeTerminalReply(), (TerminalReply{TerminalReply::Kind::kDeviceAttributes, 0}));
  EXPECT_EQ(d.TakeTerminalReply(), std::nullopt);
  EXPECT_EQ(Decode(d, {}), (Keys{"x", "y"}));
  // Replies nobody takes are no input.
  d.Feed("\x1b[?0u\x1b[?1;2cz", kT0);
  EXPECT_EQ(d.NextInput(), (Input{"z", std::nullopt, false, false}));
  EXPECT_EQ(d.NextInput(), std::nullopt);
}

TEST(KeyDecoderTest, AnEndlessSequenceIsSkippedAsItComes) {
  // ESC [ and 100 KB of parameters, read as a terminal delivers them: no
  // key comes of it, and the key after its end is decoded.
  for (const char* end : {"m", ""}) {
    auto d = DecoderFor("xterm-256color");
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
    auto d = DecoderFor(c.term);
    EXPECT_EQ(Decode(d, {c.bytes}), c.want) << c.term << " " << ::testing::PrintToString(c.bytes);
  }
}

// A piece of input and how long after the one before it comes.
struct Timed {
  milliseconds after;
  std::string bytes;
};

// Feeds the pieces at their times on a clock of the test's own, settling
// the decoder whenever its pause has run out before the next piece comes
// (as the input pump does), and once more when nothing has come for an
// hour; the keys.
Keys DecodeTimed(KeyDecoder& d, const std::vector<Timed>& pieces) {
  Keys keys;
  Clock::time_point now = kT0;
  const auto take = [&] {
    while (auto k = d.Next()) keys.push_back(Describe(*k));
  };
  const auto settle_before = [&](Clock::time_point next) {
    if (const auto at = d.SettleTime(); at && *at <= next) d.Settle();
    take();
  };
  for (const auto& p : pieces) {
    settle_before(now + p.after);
    now += p.after;
    d.Feed(p.bytes, now);
    take();
  }
  settle_before(now + std::chrono::hours(1));
  return keys;
}

TEST(KeyDecoderTest, ThePauseCountsFromTheLastByteAndNoStringEndsAtOne) {
  using namespace std::chrono_literals;
  struct TimedCase {
    const char* name;
    std::vector<Timed> pieces;
    Keys want;
  };
  std::string params;
  while (params.size() < 4096) params += "1;";
  std::vector<Timed> paced{{0ms, "\x1b["}};
  paced.insert(paced.end(), 25, Timed{10ms, params});
  paced.push_back({10ms, "m"});
  paced.push_back({10ms, "q"});
  const TimedCase cases[] = {
      // A reply over a slow link: the rest of the string long after the
      // pause.
      {"colour reply split 100 ms apart",
       {{0ms, "\x1b]11;"}, {100ms, "rgb:0000/0000/0000\a"}, {5ms, "x"}},
       {"x"}},
      {"ST split after its ESC by a pause", {{0ms, "\x1b]0;title\x1b"}, {5s, "\\q"}}, {"q"}},
      {"a string outlasts any pause; a control byte still ends it",
       {{0ms, "\x1b]0;abc"}, {10s, "def"}, {10s, "\r"}},
       {"\r"}},
      // ESC [ and 100 KB of parameters in 4 KB pieces 10 ms apart.
      {"paced parameters", paced, {"q"}},
      {"SGR mouse report in pieces 30 ms apart",
       {{0ms, "\x1b[<0;1"}, {30ms, "2;5"}, {30ms, "M"}},
       {"<press left 5,12>"}},
      {"ESC [ A in pieces 30 ms apart", {{0ms, "\x1b"}, {30ms, "["}, {30ms, "A"}}, {X(72)}},
      {"ESC O P in pieces 30 ms apart", {{0ms, "\x1b"}, {30ms, "O"}, {30ms, "P"}}, {X(59)}},
      // Over a slow link the pieces of one sequence or character come
      // further apart than a lone ESC waits: once a sequence has begun it
      // waits the sequence pause, and no tail is typed as keys.
      {"ESC [ 1 ; 5 D in pieces 100 ms apart",
       {{0ms, "\x1b["}, {100ms, "1;"}, {100ms, "5"}, {100ms, "D"}},
       {X(115)}},
      {"ESC O A in pieces 300 ms apart", {{0ms, "\x1bO"}, {300ms, "A"}}, {X(72)}},
      {"X10 mouse report in pieces 200 ms apart",
       {{0ms, "\x1b[M"}, {200ms, " "}, {200ms, ",%"}},
       {"<press left 5,12>"}},
      {"UTF-8 character in pieces 200 ms apart", {{0ms, "\xc3"}, {200ms, "\xa9"}}, {"\x82"}},
      // A pause after the last byte still settles: the ESC pause for a
      // lone ESC and for ESC and a string's opener (Alt+P), which a person
      // types and a terminal sends only with the string after it; the
      // sequence pause for one begun.
      {"Esc, then more after the pause", {{0ms, "\x1b"}, {50ms, "[A"}}, {"\x1b", "[", "A"}},
      {"a CSI cut by a pause longer than the sequence pause",
       {{0ms, "\x1b[1;"}, {kSequencePause + 10ms, "5D"}},
       {"5", "D"}},
      {"Alt+P, then a key after the pause", {{0ms, "\x1bP"}, {50ms, "x"}}, {X(25), "x"}},
  };
  for (const auto& c : cases) {
    auto d = DecoderFor("xterm-256color");
    EXPECT_EQ(DecodeTimed(d, c.pieces), c.want) << c.name;
  }
  // The settling time is the pause after the last byte (the sequence
  // pause once a sequence has begun, the ESC pause for a lone ESC), and
  // none while a string is open.
  auto d = DecoderFor("xterm-256color");
  d.Feed("\x1b", kT0);
  EXPECT_EQ(d.SettleTime(), kT0 + kPause);
  d.Feed("[1", kT0 + 10ms);
  d.Feed(";5", kT0 + 30ms);
  EXPECT_EQ(d.SettleTime(), kT0 + 30ms + kSequencePause);
  d.Feed("D\x1b]0;", kT0 + 60ms);
  EXPECT_EQ(d.NextInput(), (Input{X(115), std::nullopt, false, false}));
  EXPECT_EQ(d.SettleTime(), std::nullopt);
}

TEST(KeyDecoderTest, EightBitIntroducersAreTakenAsTheSevenBitOnes) {
  struct EightBitCase {
    const char* codeset;
    std::vector<std::string> chunks;
    Keys want;
    bool timeout = false;
  };
  const EightBitCase cases[] = {
      // UTF-8: the C1 controls as U+0080..U+009F, two bytes each.
      {"UTF-8",
       {"\xc2\x9b"
        "A\xc2\x9b"
        "1;5D"},
       {X(72), X(115)}},
      {"UTF-8", {"\xc2", "\x9b", "1;5", "D"}, {X(115)}},
      {"UTF-8", {"\xc2\x9b<0;12;5M"}, {"<press left 5,12>"}},
      {"UTF-8", {"\xc2\x9b?1u"}, {"<flags 1>"}},
      {"UTF-8",
       {"\xc2\x9d"
        "11;rgb:0000/0000/0000\xc2\x9c"
        "x"},
       {"x"}},
      {"UTF-8",
       {"\xc2\x90"
        "1$r0m\x1b\\k"},
       {"k"}},
      {"UTF-8",
       {"\x1b]0;t\xc2\x9c"
        "q"},
       {"q"}},
      {"UTF-8",
       {"\xc2\x9fGi=1;OK\xc2\x9c"
        "a\xc2\x9esecret\xc2\x9c"
        "b\xc2\x98sos\xc2\x9c"
        "c"},
       {"a", "b", "c"}},
      {"UTF-8",
       {"\x1b]0;abc\xc2\x9b"
        "A"},
       {X(72)}},
      {"UTF-8",
       {"\x1b\xc2\x9b"
        "B"},
       {"\x1b", X(80)}},
      {"UTF-8", {"\xc2\x8fP"}, {X(59)}},
      // Not a character in UTF-8.
      {"UTF-8",
       {"\x9b"
        "A"},
       {"A"}},
      // Latin-1: one byte each.
      {"ISO-8859-1",
       {"\x9b"
        "A\x8fQ"},
       {X(72), X(60)}},
      {"ISO-8859-1",
       {"\x9d"
        "11;rgb:0000/0000/0000\x9c\xe9"},
       {"\x82"}},
      {"ISO-8859-1",
       {"\x90"
        "1$r0m\x9ck"},
       {"k"}},
      // An 8-bit SS3 alone is no Alt key; an 8-bit DCS alone opens its
      // string at once.
      {"ISO-8859-1", {"\x8f"}, {}, true},
      {"ISO-8859-1", {"\x90"}, {}},
      // Where the set has a character there, it is that character: the
      // PC's own code page has the cent sign at 0x9B.
      {"CP437",
       {"\x9b"
        "A"},
       {"\x9b", "A"}},
  };
  for (const auto& c : cases) {
    auto d = DecoderFor("xterm-256color", c.codeset);
    EXPECT_EQ(Decode(d, c.chunks, c.timeout), c.want)
        << c.codeset << " " << ::testing::PrintToString(c.chunks);
  }
  // A cursor report after a command, with the 8-bit CSI: a report, and no
  // keys of it.
  for (const auto& [codeset, csi] : {std::pair{"UTF-8", "\xc2\x9b"}, {"ISO-8859-1", "\x9b"}}) {
    auto d = DecoderFor("xterm-256color", codeset);
    d.ExpectCursorReport(true);
    d.Feed(std::string(csi) + "5;1R", kT0);
    EXPECT_EQ(d.TakeCursorReport(), (CursorReport{5, 1})) << codeset;
    EXPECT_EQ(d.NextInput(), std::nullopt) << codeset;
  }
}

// An 8-bit string opener that comes alone opens its string at once: no key
// sends it, so no pause settles it, and a body that comes later (a reply
// over a slow link) is skipped to its end, never typed (r opens the shell).
TEST(KeyDecoderTest, AnEightBitStringOpenerAloneWaitsForItsString) {
  for (const auto& [codeset, osc, st] :
       {std::tuple{"UTF-8", "\xc2\x9d", "\xc2\x9c"}, {"ISO-8859-1", "\x9d", "\x9c"}}) {
    SCOPED_TRACE(codeset);
    auto d = DecoderFor("xterm-256color", codeset);
    d.Feed(osc, kT0);
    EXPECT_EQ(d.Next(), std::nullopt);
    EXPECT_EQ(d.SettleTime(), std::nullopt);
    // The program settles what it holds after any pause: the string stays.
    d.Settle();
    EXPECT_EQ(Decode(d, {std::string("11;rgb:0/0/0") + st + "x"}), Keys{"x"});
  }
}

// The PC scan codes of a key plain and with Shift, Alt and Ctrl (0: none),
// as the PC's keyboard gives them.
struct PcScans {
  int plain, shift, alt, ctrl;
};

// The key a modifier parameter (1 + the wire bits, the lock keys' bits
// among them or not) gives; empty: none.
std::string KeyWithModifier(const PcScans& k, int parameter) {
  int scan = 0;
  switch ((parameter - 1) & ~(64 | 128)) {
    case 0:
      scan = k.plain;
      break;
    case 1:
      scan = k.shift;
      break;
    case 2:
      scan = k.alt;
      break;
    case 4:
      scan = k.ctrl;
      break;
    default:
      break;
  }
  return scan == 0 ? "" : X(scan);
}

TEST(KeyDecoderTest, EveryModifierFormOfACursorOrFunctionKeyGivesOneKey) {
  struct LetterCase {
    char final;
    PcScans scans;
  };
  const LetterCase letters[] = {
      {'A', {72, 72, 0, 141}},  {'B', {80, 80, 0, 145}},  {'C', {77, 77, 0, 116}},
      {'D', {75, 75, 0, 115}},  {'H', {71, 71, 0, 119}},  {'F', {79, 79, 0, 117}},
      {'P', {59, 84, 104, 94}}, {'Q', {60, 85, 105, 95}}, {'R', {61, 86, 106, 96}},
      {'S', {62, 87, 107, 97}},
  };
  struct TildeCase {
    int number;
    PcScans scans;
  };
  const TildeCase tildes[] = {
      {2, {82, 82, 0, 146}}, {3, {83, 83, 0, 147}},   {5, {73, 73, 0, 132}},
      {6, {81, 81, 0, 118}}, {15, {63, 88, 108, 98}}, {24, {134, 136, 140, 138}},
  };
  const auto decoded = [](KeyDecoder& d, const std::string& bytes) {
    const Keys keys = Decode(d, {bytes});
    return keys.empty() ? std::string() : keys.size() == 1 ? keys[0] : "(several)";
  };
  // The terminal's own strings and the built-in forms agree; the built-in
  // ones alone decode every form.
  for (const char* term : {"xterm-256color", ""}) {
    auto d = DecoderFor(term);
    for (const auto& k : letters) {
      const std::string plain = KeyWithModifier(k.scans, 1);
      EXPECT_EQ(decoded(d, std::string("\x1b[") + k.final), plain) << term << " CSI " << k.final;
      EXPECT_EQ(decoded(d, std::string("\x1bO") + k.final), plain) << term << " SS3 " << k.final;
      for (int base = 1; base <= 8; ++base) {
        for (int locks : {0, 64, 128 + 64}) {
          const int m = base + locks;
          const std::string want = KeyWithModifier(k.scans, m);
          const std::string ms = std::to_string(m);
          EXPECT_EQ(decoded(d, "\x1b[1;" + ms + k.final), want)
              << term << " CSI 1;" << ms << k.final;
          if (m == 1) continue;  // SS3 has the parameter only with a modifier
          EXPECT_EQ(decoded(d, "\x1bO" + ms + k.final), want) << term << " SS3 " << ms << k.final;
          EXPECT_EQ(decoded(d, "\x1bO1;" + ms + k.final), want)
              << term << " SS3 1;" << ms << k.final;
        }
      }
    }
    for (const auto& k : tildes) {
      const std::string n = std::to_string(k.number);
      EXPECT_EQ(decoded(d, "\x1b[" + n + "~"), KeyWithModifier(k.scans, 1)) << term << " " << n;
      for (int m = 1; m <= 8; ++m) {
        EXPECT_EQ(decoded(d, "\x1b[" + n + ";" + std::to_string(m) + "~"),
                  KeyWithModifier(k.scans, m))
            << term << " " << n << ";" << m;
      }
    }
    // VTE's and the older xterms' Ctrl+F1, by name.
    EXPECT_EQ(decoded(d, "\x1bO1;5P"), X(94)) << term;
    EXPECT_EQ(decoded(d, "\x1bO5P"), X(94)) << term;
  }
}

}  // namespace
}  // namespace codavert
