// The file screen (--open): the file's bytes in the hex chart's frame, read
// in windows of one screen's rows, so that a file of any size opens at once.
#include "screens/file_screen.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "codes/hex_digits.h"
#include "codes/search.h"
#include "console/base/file_window.h"
#include "console/model/cp437.h"
#include "dump/dump_layout.h"
#include "screens/main_screen.h"
#include "ui/draw.h"
#include "ui/field_editor.h"
#include "ui/key_wait.h"
#include "ui/pages_line.h"

namespace codavert {

namespace {

// The frame: the conversion table's width, the hex chart's rows.
constexpr int kFrameTop = 3;
constexpr int kFrameBottom = 24;
constexpr int kFrameLeft = 1;
constexpr int kFrameRight = 78;
constexpr int kInsideLeft = kFrameLeft + 1;
constexpr int kInsideWidth = kFrameRight - kFrameLeft - 1;
constexpr std::string_view kTitle = "[ CODAVERT FILE ]";
// The heading rows, the rule under them, and the rows of bytes.
constexpr int kNameRow = 4;
constexpr int kDigitRow = 5;
constexpr int kRuleRow = 6;
constexpr int kFirstByteRow = 7;
constexpr int kByteRows = kFrameBottom - kFirstByteRow;  // rows 7..23
constexpr int kRowBytes = 16;
constexpr std::uint64_t kPageBytes = std::uint64_t{kByteRows} * kRowBytes;
// The screen's rows of the file, from its first byte.
constexpr RowGrid kRows{0, kRowBytes};

// The top of the last page: the file's last row at the bottom of the
// screen, or the first row for a file of one page or less.
constexpr std::uint64_t LastTop(std::uint64_t size) {
  const std::uint64_t last_row = kRows.RowStartOf(size == 0 ? 0 : size - 1);
  return last_row >= kPageBytes ? last_row - (kPageBytes - kRowBytes) : 0;
}

// The byte under the cursor; every other byte of the hex in compact form
// (no spaces) tells the bytes apart by its colour.
constexpr Colors kCursorColors = kFieldColors;
constexpr Colors kOtherByteColors{color::kBlue, color::kCyan};
// A field's label while it is open, as the entry fields' labels blink.
constexpr Colors kOpenLabelColors = Blinking(kHeadingColors);
// A pane's placeholder for a code its page has no glyph for, greyed so that
// it does not read as the character it is.
constexpr Colors kPlaceholderColors{color::kDarkGrey, color::kCyan};

// Two presses on one byte this close together are a double click.
constexpr std::int64_t kDoubleClickMs = 500;
// A search reads this much at a time, and looks for a key to stop it
// after every so many reads.
constexpr std::size_t kSearchChunk = std::size_t{1} << 20;
constexpr int kSearchChunksBetweenKeys = 16;

// Where everything stands on the screen; made from the file's size and the
// panes, so that the offsets of any file fit.
struct Layout {
  int digits = 8;        // offset digits shown
  int offset_col = 0;    // the first of them
  int hex_sep = 0;       // the line before the hex
  int hex_col = 0;       // the first hex digit of byte 0
  bool compact = false;  // hex digits without spaces
  std::vector<PaneKind> panes;
  std::vector<int> pane_seps;  // the line before each pane

  int ByteCol(int i) const { return hex_col + (compact ? 2 * i : HexColumn(i)); }
  // The first column of pane p, right of its line.
  int PaneCol(std::size_t p) const { return pane_seps[p] + 1; }
  int HexEnd() const { return pane_seps.front() - 1; }
};

// The hex digits a number needs (1 for 0).
int HexDigits(std::uint64_t n) {
  int digits = 1;
  while (n >>= 4) ++digits;
  return digits;
}

// The layout for a file of size bytes: the first of the forms, from the
// widest, that fits the frame with every offset digit; else the narrowest,
// its offsets cut to their last digits.
Layout MakeLayout(std::uint64_t size, const std::vector<PaneKind>& panes) {
  Layout l;
  l.panes = panes;
  if (l.panes.empty()) l.panes.push_back(PaneKind::kPc);
  const int needed = std::max(kMinOffsetDigits, HexDigits(size == 0 ? 0 : size - 1));
  struct Form {
    int lead;    // a space before the offsets
    int margin;  // a space at each end of the hex
    bool compact;
  };
  // The dump's hex (a space between bytes, one more after the 8th), then
  // the hex without spaces, each with room around it while there is room.
  constexpr Form kForms[] = {{1, 1, false}, {0, 1, false}, {1, 0, false},
                             {1, 1, true},  {1, 0, true},  {0, 0, true}};
  const int pane_width = static_cast<int>(l.panes.size()) * (1 + kRowBytes);
  const auto width = [&](const Form& f, int digits) {
    return f.lead + digits + 1 + 2 * f.margin + (f.compact ? 2 * kRowBytes : HexWidth(kRowBytes)) +
           pane_width;
  };
  const Form* form = &kForms[std::size(kForms) - 1];
  for (const Form& f : kForms) {
    if (width(f, needed) <= kInsideWidth) {
      form = &f;
      break;
    }
  }
  l.digits = std::min(needed, kInsideWidth - width(*form, 0));
  l.compact = form->compact;
  l.offset_col = kInsideLeft + form->lead;
  l.hex_sep = l.offset_col + l.digits;
  l.hex_col = l.hex_sep + 1 + form->margin;
  int sep = l.ByteCol(kRowBytes - 1) + 2 + form->margin;
  // The room the forms leave over goes to the hex's right.
  sep += kInsideWidth - width(*form, l.digits);
  for (std::size_t p = 0; p < l.panes.size(); ++p) {
    l.pane_seps.push_back(sep);
    sep += 1 + kRowBytes;
  }
  return l;
}

// A number in hex, digits wide (its last digits where it needs more).
std::string HexText(std::uint64_t n, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0 && n != 0; --i, n >>= 4) {
    text[static_cast<std::size_t>(i)] = kHexDigits[n & 15];
  }
  return text;
}

// A name as code page 437 text: each character the page lacks, and each
// control code (which the screen would act on), as "?".
std::string VisibleCp437(std::string_view name) {
  std::string text = Cp437(name);
  for (char& ch : text) {
    const auto code = static_cast<std::uint8_t>(ch);
    if (code < 32 || code == 127) ch = '?';
  }
  return text;
}

// Text cut to width from the left, "..." standing for what was cut.
std::string CutLeft(std::string text, std::size_t width) {
  if (text.size() <= width) return text;
  if (width <= 3) return text.substr(text.size() - width);
  return "..." + text.substr(text.size() - (width - 3));
}

// A look at the file, with the file flag telling the error trap whose
// error it is should the look fail.
template <typename Look>
auto Reading(Session& st, Look look) {
  st.file_flag = FileFlag::kShownFile;
  auto result = look();
  st.file_flag = FileFlag::kNone;
  return result;
}

// What the screen knows of the file while it is up.
struct OnScreen {
  OnScreen(Console& c, Session& s, FileWindow& w) : con(c), st(s), file(w) {}

  Console& con;
  Session& st;
  FileWindow& file;
  Layout layout;
  // The size at the last look, and the one before when it changed.
  std::uint64_t size = 0;
  std::optional<std::uint64_t> was;
  // The size changed since the headings were drawn.
  bool resized = false;
  // The cell of every code in each pane, in the layout's order.
  std::vector<std::array<Cell, 256>> pane_cells;
  std::vector<std::string> pane_names;
  // The last press on a byte: its offset and when.
  std::optional<std::uint64_t> pressed;
  std::int64_t pressed_at = 0;

  ShownFile& f() { return st.file; }
  const ShownFile& f() const { return st.file; }
  std::uint64_t SizeNow() {
    return Reading(st, [&] { return file.Size(); });
  }
  std::size_t ReadAt(std::uint64_t offset, std::span<char> out) {
    return Reading(st, [&] { return file.ReadAt(offset, out); });
  }
};

// Looks at the file's size again; the cursor and the first row follow a
// file that shrank. A change of size is kept, to be shown.
void LookAtSize(OnScreen& v) {
  const std::uint64_t size = v.SizeNow();
  if (size != v.size) {
    v.was = v.size;
    v.size = size;
    v.resized = true;
  }
  ShownFile& f = v.f();
  const std::uint64_t last = size == 0 ? 0 : size - 1;
  f.cursor = std::min(f.cursor, last);
  // The cursor's row stays on the screen.
  const std::uint64_t row = kRows.RowStartOf(f.cursor);
  if (row < f.top) f.top = row;
  if (row >= f.top + kPageBytes) f.top = row - (kPageBytes - kRowBytes);
  f.top = kRows.RowStartOf(f.top);
  // The last page is full where the file is long enough: a file that
  // shrank shows its last rows, not a screen of nothing.
  f.top = std::min(f.top, LastTop(size));
}

// The cells of a pane: each code's glyph as the screen shows it, a code of
// the chosen page where the page has the glyph, else of code page 437, else
// (an EBCDIC letter neither has) the code itself in the listed page at
// listed, which shows the pane's glyphs (PaneGlyphs); the placeholder in its
// grey where the pane's page gives the code none.
std::array<Cell, 256> PaneCells(const Pane& pane, const PcPage& page, std::uint8_t listed) {
  std::array<Cell, 256> cells{};
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    const char32_t glyph = pane.Glyph(code);
    Cell& cell = cells[code];
    cell.attr = {static_cast<std::uint8_t>(kPlaceholderColors.fg),
                 static_cast<std::uint8_t>(kPlaceholderColors.bg)};
    cell.code = static_cast<std::uint8_t>(kPlaceholder);
    if (!pane.Defined(code)) continue;
    cell.attr = {static_cast<std::uint8_t>(kPageColors.fg),
                 static_cast<std::uint8_t>(kPageColors.bg)};
    if (pane.kind() == PaneKind::kPc) {
      cell.code = code;
      cell.glyphs = Glyphs::kChosenPage;
    } else if (const std::optional<std::uint8_t> own = page.CodeOf(glyph);
               own && page.ShownGlyph(*own) == glyph) {
      cell.code = *own;
      cell.glyphs = Glyphs::kChosenPage;
    } else if (const std::optional<std::uint8_t> program = Cp437FromUnicode(glyph)) {
      cell.code = *program;
    } else {
      cell.code = code;
      cell.glyphs = Glyphs::kListedPage;
      cell.page = listed;
    }
  }
  return cells;
}

// The pane's glyph of every code, as a listed page; a space where it has none.
ShownPage PaneGlyphs(const Pane& pane) {
  ShownPage shown{};
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    shown[code] = pane.Defined(code) ? pane.Glyph(code) : U' ';
  }
  return shown;
}

// The cell pane p shows for a byte, in the cursor's colours when it is
// under the cursor.
Cell PaneCell(const OnScreen& v, std::size_t p, std::uint8_t byte, bool cursor) {
  Cell cell = v.pane_cells[p][byte];
  if (cursor) {
    cell.attr.fg = static_cast<std::uint8_t>(kCursorColors.fg);
    cell.attr.bg = static_cast<std::uint8_t>(kCursorColors.bg);
  }
  return cell;
}

// Blanks columns first..last of a row in colours c.
void Blank(Console& con, int row, int first, int last, Colors c) {
  if (last >= first)
    WriteAt(con, row, first, c, std::string(static_cast<std::size_t>(last - first + 1), ' '));
}

// Row 4: the file's name and size over the hex, each pane's page over it.
void DrawNameRow(OnScreen& v) {
  const Layout& l = v.layout;
  Blank(v.con, kNameRow, kInsideLeft, l.hex_sep - 1, kHeadingColors);
  WriteAt(v.con, kNameRow, l.offset_col, kHeadingColors, "File");
  std::string size = std::to_string(v.size) + (v.size == 1 ? " byte" : " bytes");
  if (v.was) size += " (was " + std::to_string(*v.was) + ")";
  const int room = l.HexEnd() - l.hex_sep - 2;
  const std::size_t name_room =
      static_cast<std::size_t>(std::max(0, room - 2 - static_cast<int>(size.size())));
  std::string text = CutLeft(VisibleCp437(v.f().name), name_room) + "  " + size;
  text.resize(static_cast<std::size_t>(l.HexEnd() - l.hex_sep), ' ');
  WriteAt(v.con, kNameRow, l.hex_sep, kFrameColors, "│");
  UseColors(v.con, kHeadingColors);
  // Built by appending: GCC 12's -Wrestrict misreads " " + text.substr(...)
  // in an optimised build.
  std::string shown(1, ' ');
  shown.append(text, 0, text.size() - 1);
  v.con.PutText(shown);
  for (std::size_t p = 0; p < l.panes.size(); ++p) {
    WriteAt(v.con, kNameRow, l.pane_seps[p], kFrameColors, "│");
    std::string name = v.pane_names[p];
    name.resize(kRowBytes, ' ');
    Write(v.con, kHeadingColors, name);
  }
}

// Row 5: "Offset", the low digit over each byte's hex and its text.
void DrawDigitRow(OnScreen& v) {
  const Layout& l = v.layout;
  Blank(v.con, kDigitRow, kInsideLeft, l.hex_sep - 1, kHeadingColors);
  WriteAt(v.con, kDigitRow, l.offset_col, kHeadingColors,
          std::string("Offset").substr(0, static_cast<std::size_t>(l.digits)));
  WriteAt(v.con, kDigitRow, l.hex_sep, kFrameColors, "│");
  Blank(v.con, kDigitRow, l.hex_sep + 1, l.HexEnd(), kHeadingColors);
  for (int i = 0; i < kRowBytes; ++i) {
    WriteAt(v.con, kDigitRow, l.ByteCol(i) + (l.compact ? 0 : 1), kHeadingColors,
            std::string(1, kHexDigits[static_cast<std::size_t>(i)]));
  }
  for (std::size_t p = 0; p < l.panes.size(); ++p) {
    WriteAt(v.con, kDigitRow, l.pane_seps[p], kFrameColors, "│");
    Write(v.con, kHeadingColors, kHexDigits);
  }
}

// The frame, its lines between the parts, the headings and the shadow.
void DrawFrame(OnScreen& v) {
  const Layout& l = v.layout;
  DrawKeyLine(v.con, kBarColors,
              {kEscToMenu, {"G", "o to"}, {"F", "ind"}, {"N", "ext"}, {"Enter", " Select"}});
  DrawBox(v.con, {.top = kFrameTop,
                  .left = kFrameLeft,
                  .bottom = kFrameBottom,
                  .right = kFrameRight,
                  .frame = kFrameColors,
                  .title = kTitle,
                  // Over the hex, clear of the lines between the parts.
                  .title_at =
                      (l.hex_sep + l.HexEnd() - static_cast<int>(kTitle.size())) / 2 - kFrameLeft});
  std::string rule = Rep(kInsideWidth, "─");
  std::vector<int> seps{l.hex_sep};
  seps.insert(seps.end(), l.pane_seps.begin(), l.pane_seps.end());
  for (int sep : seps) {
    WriteAt(v.con, kFrameTop, sep, kFrameColors, "╤");
    WriteAt(v.con, kFrameBottom, sep, kFrameColors, "╧");
  }
  WriteAt(v.con, kRuleRow, kFrameLeft, kFrameColors, "╟" + rule + "╢");
  for (int sep : seps) WriteAt(v.con, kRuleRow, sep, kFrameColors, "┼");
  DrawNameRow(v);
  DrawDigitRow(v);
  // The shadow: two columns at the right, the bottom menu bar in grey.
  constexpr Piece kShadow[] = {{kFrameTop + 1, kFrameRight + 1, kShadowColors, "▒▒", kFrameBottom}};
  DrawPieces(v.con, kShadow);
  WriteAt(v.con, kFrameBottom + 1, kFrameLeft + 2, kShadowColors, kBottomMenuBar.substr(2));
}

// The rows of bytes from the first row shown, and the row below the screen.
void DrawBytes(OnScreen& v) {
  LookAtSize(v);
  if (v.resized) {
    // Offsets of more digits may need another form of the rows.
    v.resized = false;
    const Layout layout = MakeLayout(v.size, v.f().panes);
    const bool same = layout.digits == v.layout.digits && layout.compact == v.layout.compact;
    v.layout = layout;
    same ? DrawNameRow(v) : DrawFrame(v);
  }
  const Layout& l = v.layout;
  ShownFile& f = v.f();
  std::array<char, kPageBytes> window{};
  const std::uint64_t want = std::min<std::uint64_t>(kPageBytes, v.size - std::min(v.size, f.top));
  const std::size_t got = v.ReadAt(f.top, std::span<char>(window.data(), want));
  if (got < want) {
    // The file shrank since its size was taken: what could be read is
    // what it holds now.
    v.was = v.size;
    v.size = f.top + got;
    f.cursor = std::min(f.cursor, v.size == 0 ? 0 : v.size - 1);
    DrawNameRow(v);
  }
  Screen& screen = v.con.screen();
  for (int r = 0; r < kByteRows; ++r) {
    const int row = kFirstByteRow + r;
    const std::uint64_t offset = f.top + static_cast<std::uint64_t>(r) * kRowBytes;
    const bool any = offset < f.top + got;
    Blank(v.con, row, kInsideLeft, l.hex_sep - 1, kHeadingColors);
    if (any) WriteAt(v.con, row, l.offset_col, kHeadingColors, HexText(offset, l.digits));
    WriteAt(v.con, row, l.hex_sep, kFrameColors, "│");
    Blank(v.con, row, l.hex_sep + 1, l.HexEnd(), kPageColors);
    for (std::size_t p = 0; p < l.panes.size(); ++p) {
      WriteAt(v.con, row, l.pane_seps[p], kFrameColors, "│");
      Blank(v.con, row, l.PaneCol(p), l.PaneCol(p) + kRowBytes - 1, kPageColors);
    }
    for (int i = 0; i < kRowBytes; ++i) {
      const std::size_t at = static_cast<std::size_t>(r * kRowBytes + i);
      if (at >= got) break;
      const auto byte = static_cast<std::uint8_t>(window[at]);
      const bool cursor = f.top + at == f.cursor;
      const Colors c = cursor                    ? kCursorColors
                       : l.compact && i % 2 == 1 ? kOtherByteColors
                                                 : kPageColors;
      WriteAt(v.con, row, l.ByteCol(i), c, HexText(byte, 2));
      for (std::size_t p = 0; p < l.panes.size(); ++p) {
        screen.SetCell(row, l.PaneCol(p) + i, PaneCell(v, p, byte, cursor));
      }
    }
  }
  // The row below: the cursor's offset and byte.
  std::vector<Cell> below;
  if (got > 0 && f.cursor >= f.top && f.cursor < f.top + got) {
    const auto byte = static_cast<std::uint8_t>(window[static_cast<std::size_t>(f.cursor - f.top)]);
    below = ProgramCells("Offset " + HexText(f.cursor, l.digits) + " (" + std::to_string(f.cursor) +
                         ")  Byte " + HexText(byte, 2) + " (" + std::to_string(byte) + ")  ");
    for (std::size_t p = 0; p < l.panes.size(); ++p) {
      const std::vector<Cell> name = ProgramCells(v.pane_names[p] + " ");
      below.insert(below.end(), name.begin(), name.end());
      below.push_back(PaneCell(v, p, byte, false));
      below.push_back(ProgramCells(" ").front());
      below.push_back(ProgramCells(" ").front());
    }
  }
  screen.SetRowBelow(std::move(below));
  v.con.Locate(std::nullopt, std::nullopt, kCursorHidden);
}

// Moves the cursor by delta bytes, stopping at the file's ends.
void Move(OnScreen& v, std::int64_t delta) {
  ShownFile& f = v.f();
  if (v.size == 0) return;
  const std::uint64_t last = v.size - 1;
  if (delta < 0) {
    const auto back = static_cast<std::uint64_t>(-delta);
    f.cursor = f.cursor >= back ? f.cursor - back : 0;
  } else {
    const auto on = static_cast<std::uint64_t>(delta);
    f.cursor = last - f.cursor >= on ? f.cursor + on : last;
  }
}

// A page on: the cursor and the rows shown move together.
void Page(OnScreen& v, bool down) {
  ShownFile& f = v.f();
  const std::uint64_t last_top = LastTop(v.size);
  if (down) {
    f.top = std::max(f.top, std::min(f.top + kPageBytes, last_top));
  } else {
    f.top = f.top >= kPageBytes ? f.top - kPageBytes : 0;
  }
  Move(v, down ? static_cast<std::int64_t>(kPageBytes) : -static_cast<std::int64_t>(kPageBytes));
}

// Opens a field on row 4 over the hex, its label blinking in place of
// "File", and edits it until Enter (the text) or Esc (none); row 4 is drawn
// again afterwards.
std::optional<std::string> AskInField(OnScreen& v, std::string_view label, const KeyRule& rule) {
  const Layout& l = v.layout;
  Blank(v.con, kNameRow, kInsideLeft, l.hex_sep - 1, kHeadingColors);
  WriteAt(v.con, kNameRow, l.offset_col, kOpenLabelColors, label);
  const int col = l.hex_sep + 1;
  const int width = l.HexEnd() - col + 1;
  Blank(v.con, kNameRow, col, l.HexEnd(), kFieldColors);
  v.con.Locate(kNameRow, col, kCursorShown);
  std::optional<std::string> typed = EditField(v.con, v.st, kNameRow, col, width, rule);
  v.con.Locate(std::nullopt, std::nullopt, kCursorHidden);
  DrawNameRow(v);
  return typed;
}

// G: an offset typed in hex; the cursor goes there. An offset past the end
// beeps.
void GoToOffset(OnScreen& v) {
  const std::optional<std::string> typed =
      AskInField(v, "Go to", {.accepted = kHexDigits, .upper_case = true, .cancel = key::kEsc});
  if (!typed || typed->empty()) return;
  std::uint64_t offset = 0;
  for (char ch : *typed) {
    if (offset >> 60 != 0) {
      offset = v.size;  // past any file
      break;
    }
    offset = offset * 16 + static_cast<std::uint64_t>(DigitValue(ch));
  }
  if (offset >= v.size) {
    v.con.Beep();
    return;
  }
  v.f().cursor = offset;
}

// Looks for the sought bytes from offset from to the end, then from the
// start; the offset found, none when there is none or Esc stopped it.
std::optional<std::uint64_t> Search(OnScreen& v, std::uint64_t from) {
  const std::string& sought = v.f().sought;
  const std::size_t n = sought.size();
  if (n == 0 || n > v.size) return std::nullopt;
  const std::boyer_moore_horspool_searcher searcher(sought.begin(), sought.end());
  std::vector<char> buf(kSearchChunk + n - 1);
  int chunks = 0;
  // The two stretches: from the cursor on, then from the start up to it
  // (a match may begin at most at from - 1).
  const std::uint64_t stretches[2][2] = {{from, v.size}, {0, std::min(v.size, from + n - 1)}};
  for (const auto& [begin, end] : stretches) {
    for (std::uint64_t at = begin; at + n <= end; at += kSearchChunk) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), end - at));
      const std::size_t got = v.ReadAt(at, std::span<char>(buf.data(), want));
      const auto hit =
          std::search(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(got), searcher);
      if (hit != buf.begin() + static_cast<std::ptrdiff_t>(got)) {
        return at + static_cast<std::uint64_t>(hit - buf.begin());
      }
      if (got < want) break;
      if (++chunks % kSearchChunksBetweenKeys == 0 && v.con.ReadKey() == key::kEsc) {
        return std::nullopt;
      }
    }
  }
  return std::nullopt;
}

// The bytes of the search text in the page the first pane shows: the PC
// page's codes as typed, or each one's EBCDIC code.
std::optional<std::string> InFirstPane(const OnScreen& v, std::string bytes) {
  if (v.layout.panes.front() != PaneKind::kEbcdic) return bytes;
  // Made here, not at the start: iconv's tables cost more than the screen.
  const EbcdicCodes ebcdic = EbcdicCodesOf(*v.st.codes.pages().pc, *v.st.codes.pages().ebcdic);
  for (char& ch : bytes) {
    const std::optional<std::uint8_t> e = ebcdic[static_cast<std::uint8_t>(ch)];
    if (!e) return std::nullopt;
    ch = static_cast<char>(*e);
  }
  return bytes;
}

// The codes a typed search text may hold: every one a character.
std::string_view TypedCodes() {
  static const std::string codes = [] {
    std::string all;
    for (int c = 32; c < 256; ++c) all += static_cast<char>(c);
    return all;
  }();
  return codes;
}

// N: the next match after the cursor; a beep when there is none.
void FindNext(OnScreen& v, std::uint64_t from) {
  // On the bottom line, over the hex, while the search reads.
  constexpr std::string_view kSearching = "[ Searching, Esc stops ]";
  const int at = v.layout.hex_sep + 2;
  WriteAt(v.con, kFrameBottom, at, kFrameColors, kSearching);
  const std::optional<std::uint64_t> found = Search(v, from);
  WriteAt(v.con, kFrameBottom, at, kFrameColors, Rep(static_cast<int>(kSearching.size()), "═"));
  if (!found) {
    v.con.Beep();
    return;
  }
  v.f().cursor = *found;
}

// F: a text (or x: and hex bytes) to look for from the cursor on.
void Find(OnScreen& v) {
  const std::optional<std::string> typed =
      AskInField(v, "Find", {.accepted = TypedCodes(), .cancel = key::kEsc});
  if (!typed || typed->empty()) return;
  std::optional<std::string> bytes = SoughtBytes(*typed);
  if (bytes && typed->rfind("x:", 0) != 0) bytes = InFirstPane(v, *bytes);
  if (!bytes) {
    v.con.Beep();
    return;
  }
  v.f().sought = *bytes;
  FindNext(v, v.f().cursor);
}

// The offset of the byte at a cell of the hex or a pane; none elsewhere.
std::optional<std::uint64_t> OffsetAt(const OnScreen& v, int row, int col) {
  const Layout& l = v.layout;
  if (row < kFirstByteRow || row >= kFirstByteRow + kByteRows) return std::nullopt;
  std::optional<int> index;
  for (int i = 0; i < kRowBytes; ++i) {
    if (col == l.ByteCol(i) || col == l.ByteCol(i) + 1) index = i;
  }
  for (std::size_t p = 0; p < l.panes.size(); ++p) {
    if (col >= l.PaneCol(p) && col < l.PaneCol(p) + kRowBytes) index = col - l.PaneCol(p);
  }
  if (!index) return std::nullopt;
  const std::uint64_t offset =
      v.f().top + static_cast<std::uint64_t>((row - kFirstByteRow) * kRowBytes + *index);
  if (offset >= v.size) return std::nullopt;
  return offset;
}

// The key a mouse event stands for: the key line's choices, the wheel as
// the cursor keys; a press on a byte moves the cursor there ("" then), and
// a second press on it soon after is Enter.
std::string KeyOfFileMouse(OnScreen& v, const MouseEvent& event) {
  switch (event.action) {
    case MouseAction::kWheelUp:
      return key::Extended(scan::kUp);
    case MouseAction::kWheelDown:
      return key::Extended(scan::kDown);
    case MouseAction::kRelease:
      return "";
    case MouseAction::kPress:
      break;
  }
  if (event.button != MouseButton::kLeft) return "";
  if (event.row == 1) return BarKeyAt(v.con.screen(), event.row, event.col);
  const std::optional<std::uint64_t> offset = OffsetAt(v, event.row, event.col);
  if (!offset) return "";
  const std::int64_t now = v.con.ClockMilliseconds();
  const bool twice = v.pressed == offset && now - v.pressed_at <= kDoubleClickMs;
  v.pressed = offset;
  v.pressed_at = now;
  if (twice) {
    v.pressed.reset();
    return std::string(key::kEnter);
  }
  v.f().cursor = *offset;
  return "";
}

// The cursor keys and what they move by.
struct CursorKey {
  int scan;
  std::int64_t bytes;
};
constexpr CursorKey kCursorKeys[] = {
    {scan::kLeft, -1},
    {scan::kRight, 1},
    {scan::kUp, -kRowBytes},
    {scan::kDown, kRowBytes},
};

}  // namespace

std::optional<std::string> SoughtBytes(std::string_view typed) {
  if (typed.rfind("x:", 0) != 0) {
    if (typed.empty()) return std::nullopt;
    return std::string(typed);
  }
  return HexPairs(typed.substr(2), " :");
}

std::string ShownFileMessage(int number, std::string_view name) {
  // The box's message row runs from column 20 to the frame at 63.
  constexpr std::size_t kWidth = 43;
  std::string meaning(ErrorMeaning(number));
  if (meaning.empty()) meaning = "cannot read";
  meaning[0] =
      static_cast<char>(meaning[0] - ('a' - 'A') * (meaning[0] >= 'a' && meaning[0] <= 'z'));
  meaning += ": ";
  return meaning + CutLeft(VisibleCp437(name), kWidth - std::min(kWidth, meaning.size()));
}

void ShowFileScreen(Console& con, Session& st) {
  ShownFile& f = st.file;
  if (!f.window) {
    f.window = Reading(st, [&] { return std::make_shared<FileWindow>(FileWindow::Open(f.name)); });
  }
  OnScreen v(con, st, *f.window);
  v.size = v.SizeNow();
  v.layout = MakeLayout(v.size, f.panes);
  // The listed pages: the row below's (--pages) first, so that its cells
  // keep their pages, then each pane's. They stay after the screen ends
  // (its cells show until the next screen is drawn), until the main
  // screen's row below sets its own.
  std::vector<ShownPage> listed;
  if (st.row_below.shown) listed = *st.row_below.shown;
  for (PaneKind kind : v.layout.panes) {
    const PcPage& pc = *st.codes.pages().pc;
    const PageName& page = kind == PaneKind::kPc ? pc.name() : *st.codes.pages().ebcdic;
    const Pane pane = kind == PaneKind::kPc ? Pane::Pc(pc) : Pane::Ebcdic(page);
    v.pane_cells.push_back(PaneCells(pane, pc, static_cast<std::uint8_t>(listed.size())));
    listed.push_back(PaneGlyphs(pane));
    v.pane_names.push_back((kind == PaneKind::kPc ? "PC " : "EBCDIC ") + std::string(page.number));
  }
  con.screen().SetListedPages(std::make_shared<const std::vector<ShownPage>>(std::move(listed)));
  LookAtSize(v);
  DrawFrame(v);
  for (;;) {
    DrawBytes(v);
    const Input in = con.WaitInputWithoutLimit();
    const std::string k = in.mouse ? KeyOfFileMouse(v, *in.mouse) : in.key;
    if (k.empty()) continue;
    LookAtSize(v);
    if (k == key::kEsc) break;
    if (k == key::kEnter) {
      std::array<char, 1> byte{};
      if (v.size > 0 && v.ReadAt(f.cursor, byte) == 1) {
        st.current_code = static_cast<std::uint8_t>(byte[0]) + 1;
        break;
      }
      con.Beep();
    } else if (key::IsLetter(k, 'G')) {
      GoToOffset(v);
    } else if (key::IsLetter(k, 'F')) {
      Find(v);
    } else if (key::IsLetter(k, 'N')) {
      if (f.sought.empty()) {
        con.Beep();
      } else {
        FindNext(v, f.cursor + 1);
      }
    } else if (k == key::Extended(scan::kPgDn)) {
      Page(v, true);
    } else if (k == key::Extended(scan::kPgUp)) {
      Page(v, false);
    } else if (k == key::Extended(scan::kHome)) {
      f.cursor = 0;
    } else if (k == key::Extended(scan::kEnd)) {
      f.cursor = v.size == 0 ? 0 : v.size - 1;
    } else {
      for (const CursorKey& c : kCursorKeys) {
        if (k == key::Extended(c.scan)) Move(v, c.bytes);
      }
    }
  }
  con.screen().SetRowBelow("");
}

}  // namespace codavert
