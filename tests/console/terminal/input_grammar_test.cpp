// The grammar of terminal input at its own seam: bytes in, tokens out. The
// forms of each token, the strings skipped whole and what ends them, the
// 8-bit introducers in each kind of codeset, what waits for a pause and
// what a settling makes of it, and the literal sequences taken whole.
#include "console/terminal/input_grammar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/input_names.h"

namespace codavert {
namespace {

using Tokens = std::vector<std::string>;

// The parameters as the sequence had them: marker, then the numbers (the
// first sub-number of each) separated by ';'.
std::string ParamsText(const CsiParams& p) {
  std::string out;
  if (p.marker != 0) out += p.marker;
  for (std::size_t i = 0; i < p.count; ++i) {
    if (i > 0) out += ';';
    if (p.At(i) >= 0) out += std::to_string(p.At(i));
  }
  return out;
}

// A token as a test names it: 'a', U+00E9, "esc x", "csi 1;5 A",
// "ss3 5 P", "literal ...", and the events in angle brackets.
std::string Describe(const Token& token) {
  if (const auto* c = std::get_if<CharToken>(&token)) {
    if (c->cp > 0x20 && c->cp < 0x7f) return std::string("'") + static_cast<char>(c->cp) + "'";
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c->cp));
    return buf;
  }
  if (const auto* e = std::get_if<EscapeToken>(&token)) return std::string("esc ") + e->ch;
  if (const auto* s = std::get_if<SequenceToken>(&token)) {
    const char* kind = s->kind == SequenceToken::Kind::kCsi ? "csi " : "ss3 ";
    return kind + ParamsText(s->params) + " " + s->final;
  }
  if (const auto* l = std::get_if<LiteralToken>(&token)) return "literal " + std::string(l->text);
  if (const auto* m = std::get_if<MouseEvent>(&token)) return testing::NameOf(*m);
  if (const auto* r = std::get_if<CursorReport>(&token)) return testing::NameOf(*r);
  return testing::NameOf(std::get<TerminalReply>(token));
}

// rxvt's Delete with Shift, which the grammar alone would cut otherwise.
const LiteralSequences kLiterals{{"\x1b[3$", "SHIFT-DEL"}};

struct Case {
  const char* name;
  std::vector<std::string> chunks;
  Tokens want;
  bool settle = false;  // settled at the end
  const char* codeset = "UTF-8";
};

// Feeds each case's chunks and collects the tokens.
void ExpectCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    InputGrammar g(kLiterals, InputCodeset(c.codeset));
    Tokens got;
    for (const auto& chunk : c.chunks) {
      g.Feed(chunk);
      while (auto t = g.Next()) got.push_back(Describe(*t));
    }
    if (c.settle) {
      const InputGrammar::Unfinished held = g.Held();
      EXPECT_TRUE(held == InputGrammar::Unfinished::kEscape ||
                  held == InputGrammar::Unfinished::kPause)
          << c.name;
      g.Settle();
      while (auto t = g.Next()) got.push_back(Describe(*t));
    }
    EXPECT_EQ(got, c.want) << c.name << " (" << c.codeset << ")";
  }
}

TEST(InputGrammarTest, CutsTheBytesIntoTokensOfEachForm) {
  ExpectCases({
      {"characters and controls", {"a\r\x7f\xc3\xa9"}, {"'a'", "U+000D", "U+007F", "U+00E9"}},
      {"ESC and a printable byte", {"\x1bx\x1b;"}, {"esc x", "esc ;"}},
      {"ESC before a control byte is ESC alone", {"\x1b\r"}, {"U+001B", "U+000D"}},
      {"CSI with parameters", {"\x1b[1;5A\x1b[15~\x1b[A"}, {"csi 1;5 A", "csi 15 ~", "csi  A"}},
      {"SS3 with and without a modifier",
       {"\x1bOP\x1bO5P\x1bO1;5P"},
       {"ss3  P", "ss3 5 P", "ss3 1;5 P"}},
      {"the Linux console's function keys", {"\x1b[[A"}, {"csi [ A"}},
      {"an intermediate byte: skipped", {"\x1b[2 qz"}, {"'z'"}},
      {"a literal taken whole", {"\x1b[3$z"}, {"literal SHIFT-DEL", "'z'"}},
      {"mouse reports, both forms",
       {"\x1b[<0;12;5M\x1b[M !!"},
       {"<press left 5,12>", "<press left 1,1>"}},
      {"replies", {"\x1b[?1u\x1b[?62;22c"}, {"<flags 1>", "<attributes>"}},
      {"a cursor report unasked is a sequence", {"\x1b[5;1R"}, {"csi 5;1 R"}},
      {"CSI broken off by a byte that cannot continue it", {"\x1b[1;\r"}, {"U+000D"}},
      {"ESC O broken off", {"\x1bO\r"}, {"esc O", "U+000D"}},
  });
}

TEST(InputGrammarTest, BytesNoCharacterBeginsWithAreSkippedNotWaitedOn) {
  // A surrogate, an overlong form, past U+10FFFF: known at the second byte.
  for (const std::string bytes : {"\xed\xa0", "\xe0\x80", "\xf4\x90", "\xf0\x80"}) {
    InputGrammar g(kLiterals, InputCodeset("UTF-8"));
    g.Feed(bytes);
    EXPECT_FALSE(g.Next());
    EXPECT_EQ(g.Held(), InputGrammar::Unfinished::kNothing) << ::testing::PrintToString(bytes);
  }
  // The start of a character is waited on.
  InputGrammar g(kLiterals, InputCodeset("UTF-8"));
  g.Feed("\xe2\x98");
  EXPECT_FALSE(g.Next());
  EXPECT_EQ(g.Held(), InputGrammar::Unfinished::kPause);
}

TEST(InputGrammarTest, StringsAreSkippedToTheirEnds) {
  ExpectCases({
      {"OSC ended by BEL", {"\x1b]11;rgb:0/0/0\az"}, {"'z'"}},
      {"DCS ended by ST", {"\x1bP1$r0m\x1b\\z"}, {"'z'"}},
      {"ST split after its ESC", {"\x1b]0;t\x1b", "\\z"}, {"'z'"}},
      {"text in UTF-8 inside it", {"\x1b]2;\xc3\xa9t\xe2\x95", "\x94\az"}, {"'z'"}},
      {"cut off by a control byte, which stays", {"\x1b]0;abc\r"}, {"U+000D"}},
      {"cut off by a sequence", {"\x1b]0;abc\x1b[A"}, {"csi  A"}},
      {"an opener with nothing in it", {"\x1bP\x1b[A"}, {"esc P", "csi  A"}},
      {"too long: skipped to its end", {"\x1b]" + std::string(8192, 'a') + "b\ac"}, {"'c'"}},
      // 8-bit forms.
      {"8-bit OSC and ST in UTF-8",
       {"\xc2\x9d"
        "0;t\xc2\x9cz"},
       {"'z'"}},
      {"8-bit ST split", {"\x1b]0;t\xc2", "\x9cz"}, {"'z'"}},
      {"a C1 control cuts it",
       {"\x1b]0;t\xc2\x9b"
        "A"},
       {"csi  A"}},
      {"8-bit DCS and ST in Latin-1",
       {"\x90"
        "1$r0m\x9cz"},
       {"'z'"},
       false,
       "ISO-8859-1"},
      {"Latin-1 text inside it", {"\x1b]0;\xe9t\xe9\x9cz"}, {"'z'"}, false, "ISO-8859-1"},
  });
}

TEST(InputGrammarTest, EightBitIntroducersWhereTheCodesetHasThem) {
  ExpectCases({
      {"UTF-8 CSI, SS3 and a report",
       {"\xc2\x9b"
        "1;5D\xc2\x8fP\xc2\x9b<0;3;4M"},
       {"csi 1;5 D", "ss3  P", "<press left 4,3>"}},
      {"UTF-8 CSI split", {"\xc2", "\x9b", "A"}, {"csi  A"}},
      {"a raw byte is no UTF-8",
       {"\x9b"
        "A"},
       {"'A'"}},
      {"ST or another C1 control alone: skipped", {"\xc2\x9c\xc2\x85z"}, {"'z'"}},
      {"Latin-1 CSI and SS3",
       {"\x9b"
        "1;5D\x8fP"},
       {"csi 1;5 D", "ss3  P"},
       false,
       "ISO-8859-1"},
      {"the PC's own code page has characters there",
       {"\x9b\x9d"},
       {"U+00A2", "U+00A5"},
       false,
       "CP437"},
      {"ESC before an 8-bit CSI is ESC alone",
       {"\x1b\xc2\x9b"
        "B"},
       {"U+001B", "csi  B"}},
  });
}

TEST(InputGrammarTest, APauseSettlesSequencesButNoString) {
  ExpectCases({
      {"a lone ESC", {"\x1b"}, {"U+001B"}, true},
      {"openers nothing continued", {"\x1bO"}, {"esc O"}, true},
      {"ESC P", {"\x1bP"}, {"esc P"}, true},
      {"ESC [", {"\x1b["}, {"esc ["}, true},
      {"an unfinished CSI is dropped", {"\x1b[1;5"}, {}, true},
      {"an unfinished character is dropped", {"\xe2\x95"}, {}, true},
      {"an 8-bit opener is dropped", {"\x8f"}, {}, true, "ISO-8859-1"},
      {"a long CSI is skipped to its final byte",
       {"\x1b[" + std::string(100, '1'), "2z"},
       {},
       false},
  });
  // What waits for which pause: the ESC pause for what a person types
  // (Esc, Alt+P), the sequence pause for a sequence or character begun.
  using U = InputGrammar::Unfinished;
  const std::pair<std::string, U> held[] = {
      {"\x1b", U::kEscape},   {"\x1bP", U::kEscape},   {"\x1b]", U::kEscape},
      {"\x1b[", U::kPause},   {"\x1bO", U::kPause},    {"\x1b[1;5", U::kPause},
      {"\x1b[M ", U::kPause}, {"\xe2\x95", U::kPause}, {"\x1b]0;", U::kString},
      {"a", U::kNothing},
  };
  for (const auto& [bytes, want] : held) {
    InputGrammar g(kLiterals, InputCodeset("UTF-8"));
    g.Feed(bytes);
    while (g.Next()) {
    }
    EXPECT_EQ(g.Held(), want) << bytes;
  }
  InputGrammar g(kLiterals, InputCodeset("UTF-8"));
  EXPECT_EQ(g.Held(), InputGrammar::Unfinished::kNothing);
  g.Feed("\x1b]0;title");
  EXPECT_EQ(g.Held(), InputGrammar::Unfinished::kString);
  g.Settle();
  EXPECT_EQ(g.Next(), std::nullopt);
  EXPECT_EQ(g.Held(), InputGrammar::Unfinished::kString);
  g.Feed("\az");
  const auto z = g.Next();
  ASSERT_TRUE(z);
  EXPECT_EQ(Describe(*z), "'z'");
  EXPECT_EQ(g.Held(), InputGrammar::Unfinished::kNothing);
}

TEST(InputGrammarTest, ACursorReportIsTakenWhileOneIsExpected) {
  InputGrammar g(kLiterals, InputCodeset("UTF-8"));
  g.ExpectCursorReport(true);
  g.Feed("\x1b[5;1R\x1b[5;1R");
  Tokens got;
  while (auto t = g.Next()) got.push_back(Describe(*t));
  // One report; the expecting ends with it.
  EXPECT_EQ(got, (Tokens{"<cursor 5,1>", "csi 5;1 R"}));
}

}  // namespace
}  // namespace codavert
