// The layout of a hex dump (offsets, rows, byte classes, the text panes),
// shared by the --dump output and the file screen.
#include "dump/dump_layout.h"

#include "console/model/colors.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

constexpr std::string_view kDigits = "0123456789abcdef";

// The two digits of every byte, one after the other.
constexpr std::array<char, 512> kHexPairs = [] {
  std::array<char, 512> pairs{};
  for (int b = 0; b < 256; ++b) {
    pairs[2 * b] = kDigits[b >> 4];
    pairs[2 * b + 1] = kDigits[b & 15];
  }
  return pairs;
}();

// A C0 control character or DEL: the codes whose PC glyphs stand for them.
bool IsC0OrDel(char32_t cp) {
  return cp < 0x20 || cp == 0x7F;
}

// What a pane shows for a glyph: a blank for NUL and the no-break space, as
// the screen shows them.
char32_t Shown(char32_t cp) {
  return cp == U'\0' || cp == U'\u00A0' ? U' ' : cp;
}

}  // namespace

char* WriteOffset(char* out, std::uint64_t offset) {
  int digits = kMinOffsetDigits;
  while (digits < 16 && (offset >> (4 * digits)) != 0) ++digits;
  for (int i = digits - 1; i >= 0; --i) *out++ = kDigits[(offset >> (4 * i)) & 15];
  return out;
}

void AppendOffset(std::string& out, std::uint64_t offset) {
  char digits[16];
  out.append(digits, WriteOffset(digits, offset));
}

std::string_view HexOf(std::uint8_t byte) {
  return {&kHexPairs[2 * byte], 2};
}

void AppendHex(std::string& out, std::span<const std::uint8_t> bytes, int width) {
  const std::size_t begin = out.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out.append(static_cast<std::size_t>(SpacesBefore(static_cast<int>(i))), ' ');
    out += HexOf(bytes[i]);
  }
  out.resize(begin + static_cast<std::size_t>(HexWidth(width)), ' ');
}

ByteClass ClassOf(std::uint8_t byte) {
  if (byte == 0) return ByteClass::kNul;
  if (byte > 0x20 && byte < 0x7F) return ByteClass::kPrintable;
  if (byte < 0x80) return ByteClass::kSpaceControl;
  return ByteClass::kOther;
}

ByteClass ClassOfCharacter(std::optional<char32_t> ch) {
  if (!ch || *ch >= 0x80) return ByteClass::kOther;
  return ClassOf(static_cast<std::uint8_t>(*ch));
}

int ClassColor(ByteClass cls) {
  switch (cls) {
    case ByteClass::kNul:
      return color::kDarkGrey;
    case ByteClass::kPrintable:
      return color::kLightCyan;
    case ByteClass::kSpaceControl:
      return color::kLightGreen;
    case ByteClass::kOther:
      break;
  }
  return color::kYellow;
}

Pane Pane::Pc(const PcPage& page) {
  Pane pane(PaneKind::kPc, page.name());
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    Cell& cell = pane.cells_[code];
    cell.cls = ClassOfCharacter(page.Character(code));
    if (const std::optional<char32_t> glyph = page.Glyph(code)) {
      cell.glyph = Shown(*glyph);
      cell.defined = true;
    }
  }
  return pane;
}

Pane Pane::Ebcdic(const PageName& page) {
  Pane pane(PaneKind::kEbcdic, page);
  // A page built from iconv holds any single-byte page's characters.
  const PcPage characters = PcPage::Build(page);
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    Cell& cell = pane.cells_[code];
    const std::optional<char32_t> ch = characters.Character(code);
    cell.cls = ClassOfCharacter(ch);
    if (!ch || (*ch >= 0x80 && *ch < 0xA0)) continue;  // undefined, or a C1 control
    cell.glyph = Shown(IsC0OrDel(*ch) ? CodePoint(static_cast<std::uint8_t>(*ch)) : *ch);
    cell.defined = true;
  }
  return pane;
}

}  // namespace codavert
