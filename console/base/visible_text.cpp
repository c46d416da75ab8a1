// Visible form of outside text.
#include "console/base/visible_text.h"

#include <array>

#include "console/base/utf8.h"

namespace codavert {

namespace {

// The escapes with a letter of their own.
struct NamedEscape {
  char byte;
  char letter;
};
constexpr std::array<NamedEscape, 9> kNamedEscapes = {{
    {'\a', 'a'},
    {'\b', 'b'},
    {'\t', 't'},
    {'\n', 'n'},
    {'\v', 'v'},
    {'\f', 'f'},
    {'\r', 'r'},
    {'\x1b', 'e'},
    {'\\', '\\'},
}};

void AppendHex(std::string& out, unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

// The length of the well-formed UTF-8 character at the start of text that a
// terminal shows as a character (no C1 control); 0 when there is none.
std::size_t ShownUtf8Length(std::string_view text) {
  const Utf8Char ch = DecodeUtf8(text);
  return ch.kind == Utf8Char::Kind::kCharacter && ch.cp >= 0xA0 ? ch.length : 0;
}

}  // namespace

namespace {

// Whether the text is shown as it is: printable ASCII, and the characters
// the charset passes.
bool ShownAsItIs(std::string_view text, VisibleCharset charset) {
  while (!text.empty()) {
    const auto ch = static_cast<unsigned char>(text.front());
    std::size_t n = ch >= 0x20 && ch < 0x7F ? 1 : 0;
    if (ch >= 0x80 && charset == VisibleCharset::kUtf8) n = ShownUtf8Length(text);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

}  // namespace

std::string VisibleText(std::string_view text, VisibleCharset charset) {
  // A text with nothing to escape is shown as typed, its backslashes too
  // (a message quotes '\n' as the user typed it); once one byte has to be
  // escaped, every backslash is doubled so that the escapes read back.
  if (ShownAsItIs(text, charset)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto ch = static_cast<unsigned char>(text.front());
    if (ch >= 0x20 && ch < 0x7F && ch != '\\') {
      out += static_cast<char>(ch);
      text.remove_prefix(1);
      continue;
    }
    if (ch >= 0x80 && charset == VisibleCharset::kUtf8) {
      if (const std::size_t n = ShownUtf8Length(text); n > 0) {
        out += text.substr(0, n);
        text.remove_prefix(n);
        continue;
      }
    }
    bool named = false;
    for (const NamedEscape& e : kNamedEscapes) {
      if (e.byte == static_cast<char>(ch)) {
        out += '\\';
        out += e.letter;
        named = true;
        break;
      }
    }
    if (!named) AppendHex(out, ch);
    text.remove_prefix(1);
  }
  return out;
}

}  // namespace codavert
