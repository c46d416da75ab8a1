// What the grammar's tokens mean as PC keys, at their own seam: tokens in,
// key texts out. Characters and the Backspace byte, Alt with a key (one
// rule for every way an ESC and a byte arrive), the sequences of the
// cursor, function and keypad keys, and the terminal's own strings.
#include "console/terminal/pc_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/key_strings.h"

namespace codavert {
namespace {

using testing::KeyStringsOf;

// The text of an extended key: code 0 and the scan code.
std::string X(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// A CSI or SS3 token with the given parameter bytes and final byte.
SequenceToken Csi(std::string_view params, char final) {
  return {SequenceToken::Kind::kCsi, ParseCsiParams(params), final};
}
SequenceToken Ss3(std::string_view params, char final) {
  return {SequenceToken::Kind::kSs3, ParseCsiParams(params), final};
}

TEST(PcKeysTest, CharactersAreTheirPcCodes) {
  const PcKeys xterm(KeyStringsOf("xterm-256color"));
  const PcKeys vt220(KeyStringsOf("vt220"));
  struct CharCase {
    char32_t cp;
    std::optional<std::string> want;
  } cases[] = {
      {'a', "a"},           {0x1b, "\x1b"},         {0, X(3)},  // Ctrl+2
      {'\b', "\b"},                                             // Ctrl+H
      {0x7f, "\b"},                                             // Backspace where it sends DEL
      {0xe9, "\x82"},  // e acute; the code page 437 code as Python's cp437 codec has it
      {0x2554, "\xc9"},     {0x20ac, std::nullopt},  // the euro sign: not in the set
      {0x85, std::nullopt},                          // a C1 control
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xterm.KeyOf(CharToken{c.cp}), c.want) << static_cast<unsigned>(c.cp);
  }
  // Where Backspace sends ^H, DEL is Ctrl+Backspace: code 127.
  EXPECT_EQ(vt220.KeyOf(CharToken{0x7f}), "\x7f");
  EXPECT_EQ(vt220.KeyOf(CharToken{'\b'}), "\b");
}

TEST(PcKeysTest, AltWithALetterOrDigitIsOneRule) {
  const PcKeys keys(KeyStringsOf("xterm-256color"));
  // ESC x, and the openers ESC O, ESC P, ESC X nothing continued.
  EXPECT_EQ(keys.KeyOf(EscapeToken{'x'}), X(45));
  EXPECT_EQ(keys.KeyOf(EscapeToken{'X'}), X(45));
  EXPECT_EQ(keys.KeyOf(EscapeToken{'O'}), X(24));
  EXPECT_EQ(keys.KeyOf(EscapeToken{'P'}), X(25));
  EXPECT_EQ(keys.KeyOf(EscapeToken{'1'}), X(120));
  EXPECT_EQ(keys.KeyOf(EscapeToken{'0'}), X(129));
  for (char none : {'[', ']', ';', '_', '^'}) {
    EXPECT_EQ(keys.KeyOf(EscapeToken{none}), std::nullopt) << none;
  }
  // The keyboard protocol's Alt keys by the same rule.
  EXPECT_EQ(keys.KeyOf(Csi("120;3", 'u')), X(45));
  EXPECT_EQ(keys.KeyOf(Csi("79;3", 'u')), X(24));
  EXPECT_EQ(keys.KeyOf(Csi("59;3", 'u')), std::nullopt);
}

TEST(PcKeysTest, SequencesAreTheirKeys) {
  const PcKeys keys(KeyStringsOf("xterm-256color"));
  struct SequenceCase {
    const char* name;
    SequenceToken token;
    std::optional<std::string> want;
  } cases[] = {
      {"Up", Csi("", 'A'), X(72)},
      {"Ctrl+Up with Num Lock", Csi("1;133", 'A'), X(141)},
      {"Alt+Up: no PC key", Csi("1;3", 'A'), std::nullopt},
      {"Ctrl+Shift+Up: no PC key", Csi("1;6", 'A'), std::nullopt},
      {"F1 as CSI 1 P", Csi("1", 'P'), X(59)},
      {"a letter key with a number other than 1", Csi("5", 'A'), std::nullopt},
      {"Ctrl+F5", Csi("15;5", '~'), X(98)},
      {"Shift+Tab", Csi("", 'Z'), X(15)},
      {"Linux F5",
       {SequenceToken::Kind::kCsi, {.marker = '[', .values = {}, .count = 0}, 'E'},
       X(63)},
      {"Ctrl+F1, VTE's form", Ss3("1;5", 'P'), X(94)},
      {"Shift+F2, the older xterms' form", Ss3("2", 'Q'), X(85)},
      {"SS3 with a private marker", Ss3(">", 'A'), std::nullopt},
      {"keypad Enter", Ss3("", 'M'), "\r"},
      {"keypad 5 without Num Lock", Ss3("", 'E'), std::nullopt},
      {"keypad with a modifier", Ss3("5", 'M'), std::nullopt},
      {"CSI ~ has no SS3 form", Ss3("", '~'), std::nullopt},
      {"e acute in CSI u", Csi("233", 'u'), "\x82"},
      {"a key released", Csi("97;5:3", 'u'), std::nullopt},
      {"a private marker", Csi(">1", 'A'), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(keys.KeyOf(c.token), c.want) << c.name;
}

TEST(PcKeysTest, TheTerminalsOwnStringsAreItsLiterals) {
  // rxvt's Shift+Delete and Ctrl+Left, the Linux console's Shift+Tab; the
  // built-in forms are not in the table.
  const PcKeys rxvt(KeyStringsOf("rxvt"));
  EXPECT_EQ(rxvt.literals().at("\x1b[3$"), X(83));
  EXPECT_EQ(rxvt.literals().at("\x1bOd"), X(115));
  EXPECT_EQ(PcKeys(KeyStringsOf("linux")).literals().at("\x1b\t"), X(15));
  EXPECT_TRUE(PcKeys(KeyStrings{}).literals().empty());
}

}  // namespace
}  // namespace codavert
