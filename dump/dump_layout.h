// The layout of a hex dump, shared by the `--dump` output and the file
// screen: rows of a number of bytes from a start offset, each row's offset
// and hex text, the class of every byte (which picks its colour), and the
// text panes that show each byte as a code page's glyph. Pure formatting of
// bytes handed in: nothing here reads a file or writes to a terminal.
//
// A row of 16 bytes from offset 0x20, with one text pane:
//
//   00000020  48 65 6c 6c 6f 2c 20 77  6f 72 6c 64 21 0d 0a 01  |Hello, world!♪◙☺|
//   ^offset   ^hex: two columns a byte, a space between, one more every 8
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/model/code_pages.h"

namespace codavert {

// The bytes a row holds unless asked otherwise.
inline constexpr int kDefaultRowWidth = 16;
// The widest row a dump takes.
inline constexpr int kMaxRowWidth = 256;

// Rows of width bytes, the first at start (so rows begin at start, start +
// width, ...; a dump from --skip begins its rows there, as xxd's do).
struct RowGrid {
  std::uint64_t start = 0;
  int width = kDefaultRowWidth;  // 1..kMaxRowWidth

  // The offset of row number row (0: the first).
  constexpr std::uint64_t RowOffset(std::uint64_t row) const { return start + row * Width(); }
  // The row that holds the byte at offset (at or after start).
  constexpr std::uint64_t RowOf(std::uint64_t offset) const { return (offset - start) / Width(); }
  // The offset of the row that holds the byte at offset.
  constexpr std::uint64_t RowStartOf(std::uint64_t offset) const {
    return RowOffset(RowOf(offset));
  }
  // How many rows the bytes from start up to end take (the last one may be
  // short).
  constexpr std::uint64_t RowCount(std::uint64_t end) const {
    return end <= start ? 0 : (end - start + Width() - 1) / Width();
  }

 private:
  constexpr std::uint64_t Width() const { return static_cast<std::uint64_t>(width); }
};

// The digits of an offset: lower-case hex, at least 8 of them, more once the
// offset needs them.
inline constexpr int kMinOffsetDigits = 8;
void AppendOffset(std::string& out, std::uint64_t offset);
// The same digits written at out (room for 16), for a writer that fills a
// buffer of its own; returns the end of them.
char* WriteOffset(char* out, std::uint64_t offset);

// The two lower-case hex digits of every byte.
std::string_view HexOf(std::uint8_t byte);

// The hex text of a row: each byte's two digits, one space between bytes
// and one more after every 8th.
//
// The spaces before the byte at index (from 0) in a row's hex text.
constexpr int SpacesBefore(int index) {
  return index == 0 ? 0 : index % 8 == 0 ? 2 : 1;
}
// The column (from 0) at which the byte at index starts in a row's hex text.
constexpr int HexColumn(int index) {
  return 3 * index + index / 8;
}
// The width of the hex text of a full row of width bytes.
constexpr int HexWidth(int width) {
  return width <= 0 ? 0 : HexColumn(width - 1) + 2;
}
// Appends the hex text of bytes, padded with spaces to a full row of width
// bytes (a short last row keeps the panes after it in their columns).
void AppendHex(std::string& out, std::span<const std::uint8_t> bytes, int width);

// The class of a byte, by its value as ASCII; each has its colour.
enum class ByteClass {
  kNul,           // 0x00
  kPrintable,     // 0x21..0x7E
  kSpaceControl,  // white space and the other controls: 0x01..0x20, 0x7F
  kOther,         // 0x80..0xFF
};
inline constexpr int kByteClasses = 4;
ByteClass ClassOf(std::uint8_t byte);
// The class of a character as a pane shows it: that of its code as ASCII,
// kOther beyond ASCII and for a code a page leaves undefined.
ByteClass ClassOfCharacter(std::optional<char32_t> ch);
// The colour (console/model/colors.h) that shows a class: dark grey NUL,
// cyan printable, green white space and controls, yellow the rest.
int ClassColor(ByteClass cls);

// Which code page a text pane reads the bytes in.
enum class PaneKind { kPc, kEbcdic };

// What a pane shows for a code that its page leaves undefined (or gives to a
// C1 control, which has no glyph): one ASCII character, so that every code
// set can show it.
inline constexpr char32_t kPlaceholder = U'.';

// One text pane: the glyph of every code in a page.
//   PC page: the page's glyph as the main screen shows it (codes 0..31 and
//   127 the PC's own, 1 is ☺ on every page); code 0 and the no-break space
//   show as a space.
//   EBCDIC page: the glyph of the code's character in that page, its control
//   characters C0 and DEL shown as the PC shows those (the EBCDIC newline
//   0x25 is LF, ◙).
// A code without a glyph shows kPlaceholder.
class Pane {
 public:
  static Pane Pc(const PcPage& page);
  // Throws std::runtime_error when iconv does not know the page.
  static Pane Ebcdic(const PageName& page);

  PaneKind kind() const { return kind_; }
  const PageName& page() const { return *page_; }
  // The glyph the pane shows for the code (kPlaceholder where it has none).
  char32_t Glyph(std::uint8_t code) const { return cells_[code].glyph; }
  // Whether the page gives the code a glyph.
  bool Defined(std::uint8_t code) const { return cells_[code].defined; }
  // The class of the code's character, which colours its cell.
  ByteClass Class(std::uint8_t code) const { return cells_[code].cls; }

 private:
  struct Cell {
    char32_t glyph = kPlaceholder;
    bool defined = false;
    ByteClass cls = ByteClass::kOther;
  };
  Pane(PaneKind kind, const PageName& page) : kind_(kind), page_(&page) {}

  PaneKind kind_;
  const PageName* page_;
  std::array<Cell, 256> cells_{};
};

}  // namespace codavert
