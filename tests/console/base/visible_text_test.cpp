// The visible form of outside text: controls, DEL and the bytes the reader's
// charset does not show become escapes that read back unambiguously.
#include "console/base/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace codavert {
namespace {

struct VisibleCase {
  const char* name;
  std::string text;
  std::string ascii;  // as shown to a reader with an ASCII terminal
  std::string utf8;   // as shown to a reader with a UTF-8 terminal
};

TEST(VisibleTextTest, ControlsAndUnshownBytesBecomeEscapes) {
  const VisibleCase cases[] = {
      {"plain text", "xterm-256color", "xterm-256color", "xterm-256color"},
      {"empty", "", "", ""},
      {"a title-setting string", "\x1b]0;pwned\a", "\\e]0;pwned\\a", "\\e]0;pwned\\a"},
      {"named controls", "\b\t\n\v\f\r", "\\b\\t\\n\\v\\f\\r", "\\b\\t\\n\\v\\f\\r"},
      {"other controls and DEL", std::string("a\0b\x01\x1f\x7f", 6), "a\\x00b\\x01\\x1F\\x7F",
       "a\\x00b\\x01\\x1F\\x7F"},
      // Without an escape a backslash is shown as typed; beside one it is
      // doubled, so that the escape reads back.
      {"a backslash alone", "a\\eb", "a\\eb", "a\\eb"},
      {"a backslash beside an escape", "a\\e\x1b", "a\\\\e\\e", "a\\\\e\\e"},
      {"a backslash beside a character ASCII lacks", "\\n \xc3\xa9", "\\\\n \\xC3\\xA9",
       "\\n \xc3\xa9"},
      {"UTF-8 letters", "caf\xc3\xa9 \xe2\x95\x94 \xf0\x9f\x98\x80",
       "caf\\xC3\\xA9 \\xE2\\x95\\x94 \\xF0\\x9F\\x98\\x80",
       "caf\xc3\xa9 \xe2\x95\x94 \xf0\x9f\x98\x80"},
      // U+009B is CSI to a terminal that takes C1 controls.
      {"C1 controls as UTF-8",
       "\xc2\x9b"
       "2J",
       "\\xC2\\x9B2J", "\\xC2\\x9B2J"},
      {"a raw 8-bit CSI",
       "\x9b"
       "2J",
       "\\x9B2J", "\\x9B2J"},
      {"overlong ESC", "\xc0\x9b", "\\xC0\\x9B", "\\xC0\\x9B"},
      {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\\xF4\\x90\\x80\\x80"},
      {"a cut-off character at the end", "ok\xe2\x95", "ok\\xE2\\x95", "ok\\xE2\\x95"},
      {"a lead byte before ESC", "\xc3\x1b[2J", "\\xC3\\e[2J", "\\xC3\\e[2J"},
  };
  for (const VisibleCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VisibleText(c.text), c.ascii);
    EXPECT_EQ(VisibleText(c.text, VisibleCharset::kUtf8), c.utf8);
  }
}

TEST(VisibleTextTest, NoByteBelowSpaceOrAboveTildeSurvivesInAsciiForm) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  for (unsigned char ch : VisibleText(every)) {
    EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << static_cast<int>(ch);
  }
  for (unsigned char ch : VisibleText(every, VisibleCharset::kUtf8)) {
    EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << static_cast<int>(ch);
  }
}

}  // namespace
}  // namespace codavert
