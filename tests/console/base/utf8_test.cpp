// The UTF-8 codec against Python's: which byte strings start a character,
// which are cut off and which start none, and the bytes of every code point;
// and what the program's readers of UTF-8 make of malformed input.
#include "console/base/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "console/base/locale_text.h"
#include "console/model/cp437.h"
#include "tests/support/python.h"

namespace codavert {
namespace {

std::string Hex(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    out += buf;
  }
  return out;
}

// Every string of one and two bytes, and the three- and four-byte strings
// that each lead byte begins with every second byte: the lead bytes'
// ranges, the second bytes that make overlong forms, surrogates and code
// points past U+10FFFF, and a third or fourth byte that cannot continue.
std::vector<std::string> ByteStrings() {
  std::vector<std::string> out;
  for (int a = 0; a < 256; ++a) {
    out.emplace_back(1, static_cast<char>(a));
    for (int b = 0; b < 256; ++b) out.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  for (int a = 0xE0; a <= 0xEF; ++a) {
    for (int b = 0; b < 256; ++b) {
      for (char c : {'\x80', '\xBF', 'A'}) {
        out.push_back({static_cast<char>(a), static_cast<char>(b), c});
      }
    }
  }
  for (int a = 0xF0; a <= 0xF4; ++a) {
    for (int b = 0; b < 256; ++b) {
      out.push_back({static_cast<char>(a), static_cast<char>(b), '\x80'});
      for (char d : {'\x80', 'A'}) {
        out.push_back({static_cast<char>(a), static_cast<char>(b), '\x80', d});
      }
    }
  }
  return out;
}

TEST(Utf8Test, DecodesAsPythonDoes) {
  // Python's line for each string: "C length code point" where it starts
  // with a character, "I" where it is the start of one cut off, "X length"
  // where it starts none, the length of the piece Python's error names.
  const std::string script = R"(import sys
for line in open(sys.argv[1]):
    b = bytes.fromhex(line.strip())
    try:
        text = b.decode("utf-8")
    except UnicodeDecodeError as e:
        if e.start > 0:
            text = b[:e.start].decode("utf-8")
        elif e.reason == "unexpected end of data" and e.end == len(b):
            print("I")
            continue
        else:
            print("X", e.end - e.start)
            continue
    print("C", len(text[0].encode("utf-8")), "%X" % ord(text[0]))
)";
  const std::vector<std::string> strings = ByteStrings();
  std::string input;
  for (const std::string& s : strings) input += Hex(s) + '\n';
  std::istringstream python(testing::RunPython(script, input));
  std::size_t compared = 0;
  for (const std::string& s : strings) {
    std::string want;
    ASSERT_TRUE(std::getline(python, want)) << "Python gave no line for " << Hex(s);
    const Utf8Char ch = DecodeUtf8(s);
    std::string got;
    switch (ch.kind) {
      case Utf8Char::Kind::kCharacter: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "C %zu %X", ch.length, static_cast<unsigned>(ch.cp));
        got = buf;
        break;
      }
      case Utf8Char::Kind::kIncomplete:
        got = "I";
        EXPECT_EQ(ch.length, s.size()) << Hex(s);
        break;
      case Utf8Char::Kind::kInvalid:
        got = "X " + std::to_string(ch.length);
        break;
    }
    EXPECT_EQ(got, want) << Hex(s);
    ++compared;
  }
  EXPECT_EQ(compared, strings.size());
}

TEST(Utf8Test, EncodesAsPythonDoes) {
  std::vector<char32_t> cps;
  for (char32_t cp = 0; cp < 0x3000; ++cp) cps.push_back(cp);
  for (char32_t cp = 0x3000; cp <= 0x10FFFF; cp += 0x101) cps.push_back(cp);
  for (char32_t cp : {0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF}) {
    cps.push_back(cp);
  }
  std::string input;
  std::string ours;
  for (char32_t cp : cps) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // Python encodes no surrogate
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X\n", static_cast<unsigned>(cp));
    input += buf;
    ours += Hex(EncodeUtf8(cp).view()) + '\n';
    std::string appended = "x";
    AppendUtf8(appended, cp);
    ASSERT_EQ(appended.substr(1), EncodeUtf8(cp).view()) << buf;
  }
  const std::string script = R"(import sys
for line in open(sys.argv[1]):
    print(chr(int(line, 16)).encode("utf-8").hex().upper())
)";
  EXPECT_EQ(ours, testing::RunPython(script, input));
}

TEST(Utf8Test, TheReadersOfUtf8AgreeOnMalformedInput) {
  // Each malformed piece is one '?' in the program's own code page 437
  // text, and an escape per byte in a Latin-1 reader's text.
  const struct {
    const char* name;
    std::string utf8;
    std::string cp437;
    std::string latin1;  // CodesetWriter::Convert to ISO-8859-1
  } cases[] = {
      {"well-formed", "\xC3\xA9\xE2\x98\xBA", "\x82\x01", "\xE9\\u263A"},
      {"past U+FFFF", "\xF0\x9F\x98\x80", "?", "\\U0001F600"},
      {"a lead byte before ASCII", "\xC3(", "?(", "\\xC3("},
      {"cut off at the end", "A\xE2\x98", "A?", "A\\xE2\\x98"},
      {"a surrogate", "\xED\xA0\x80",
       "?"
       "??",
       "\\xED\\xA0\\x80"},
      {"an overlong form", "\xE0\x80\x80!",
       "???"
       "!",
       "\\xE0\\x80\\x80!"},
      {"a stray continuation byte",
       "\x80"
       "a",
       "?a", "\\x80a"},
  };
  CodesetWriter latin1("ISO-8859-1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(Cp437(c.utf8)), Hex(c.cp437));
    EXPECT_EQ(latin1.Convert(c.utf8), c.latin1);
  }
  // EscapeMissing keeps what Latin-1 has as UTF-8, to be measured.
  EXPECT_EQ(latin1.EscapeMissing("\xC3\xA9\xE2\x98\xBA\xC3("), "\xC3\xA9\\u263A\\xC3(");
}

}  // namespace
}  // namespace codavert
