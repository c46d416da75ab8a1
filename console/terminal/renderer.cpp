// The renderer: cell diff, cursor moves, attribute changes and colours.
#include "console/terminal/renderer.h"

#include <string_view>
#include <utility>

#include "console/base/utf8.h"
#include "console/model/colors.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

// Stands for a cell whose content on the terminal is unknown; no model cell
// has this attribute, so the cell is always sent.
constexpr Cell kUnknown{0, Attr{0xFF, 0xFF, false}};

// Resets the scroll region and attributes, then clears the whole terminal.
constexpr std::string_view kClear = "\x1b[r\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
// The shortest run of blanks worth an erase instead of spaces.
constexpr int kMinBlankRun = 10;

// The UTF-8 form of a code point the screen shows, never holding a control
// byte.
std::string Utf8Glyph(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return " ";
  std::string g;
  AppendUtf8(g, cp);
  return g;
}

// The ASCII look-alike of every code, sixteen codes a line: accents
// dropped, Greek letters by the Latin letters they resemble, arrows as
// < > ^ v, shades as . : #, frames as + | - =.
constexpr std::string_view kLookAlike =
    " oOv*&^*#oOo+dd*"  // 00 blank ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    "><|!PS_|^v><L-^v"  // 10 ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"   // 7F ⌂
    "CueaaaaceeeiiiAA"   // 80 Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "EaAooouuyOUcLYPf"   // 90 É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "aiounNao?--%%!<>"   // A0 á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    ".:#|++++++|+++++"   // B0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "++++-++++++++=++"   // C0 └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "+++++++++++#_||\""  // D0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "aBrnEoutOOOd8oen"   // E0 α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "=+><||/~o..vn2# ";  // F0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ nbsp
static_assert(kLookAlike.size() == 256);

// The first code of the frames, blocks and shades.
constexpr int kFirstDrawing = 0xB0;
// Their shapes in the line-drawing set by acsc name (' ': not in the set):
// double and mixed lines as the single line of the same shape, the medium
// shade as the checkerboard, the full block as the block.
constexpr std::string_view kDrawingName =
    " a xuuukkuxkjjjk"   // B0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "mvwtqnttmlvwtqnv"   // C0 └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "vwwmmllnnjl0    ";  // D0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
static_assert(kDrawingName.size() == 48);

// The character acsc gives for a line-drawing name; 0 when it has none or
// gives one that is not printable.
char AcsChar(std::string_view acsc, char name) {
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] != name) continue;
    const char ch = acsc[i + 1];
    return ch > 0x20 && ch < 0x7F ? ch : '\0';
  }
  return '\0';
}

// Appends one SGR parameter.
void Param(std::string& p, int v) {
  if (!p.empty()) p += ';';
  p += std::to_string(v);
}

// Appends the parameters of a foreground colour.
void Foreground(std::string& p, ColorMode mode, int fg) {
  switch (mode) {
    case ColorMode::kTrueColor: {
      const Rgb& c = kVgaPalette[fg & 15];
      for (int v : {38, 2, int{c.r}, int{c.g}, int{c.b}}) Param(p, v);
      break;
    }
    case ColorMode::kAnsi16:
      Param(p, SgrForeground16(fg));
      break;
    case ColorMode::kAnsi8:
      Param(p, SgrForeground8(fg));
      break;
    case ColorMode::kNone:
      break;
  }
}

// Appends the parameters of a background colour.
void Background(std::string& p, ColorMode mode, int bg) {
  if (mode == ColorMode::kNone) return;
  if (mode == ColorMode::kTrueColor) {
    const Rgb& c = kVgaPalette[bg & 7];
    for (int v : {48, 2, int{c.r}, int{c.g}, int{c.b}}) Param(p, v);
  } else {
    Param(p, SgrBackground(bg));
  }
}

// Appends a control sequence CSI n final (n left out when 1 is meant).
void Csi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += final;
}

}  // namespace

std::string LineColor(int fg) {
  std::string p;
  Foreground(p, ColorMode::kAnsi16, fg);
  return "\x1b[" + p + "m";
}

LegacyGlyph LegacyGlyphOf(std::uint8_t code, std::string_view acsc) {
  if (code >= kFirstDrawing && code < kFirstDrawing + kDrawingName.size()) {
    const char name = kDrawingName[code - kFirstDrawing];
    if (name != ' ') {
      if (const char ch = AcsChar(acsc, name); ch != '\0') return {ch, true};
    }
  }
  return {kLookAlike[code], false};
}

Renderer::Renderer(RenderCaps caps) : caps_(std::move(caps)) {
  line_drawing_ = !caps_.utf8 && !caps_.smacs.empty() && !caps_.rmacs.empty();
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    glyphs_[c] = BytesOf(PcPage::Default().ShownGlyph(c));
  }
  if (!line_drawing_) alt_ = false;
}

Renderer::GlyphBytes Renderer::BytesOf(char32_t cp) const {
  if (caps_.utf8) return {Utf8Glyph(cp), false};
  // The locale's own byte where its character set has the glyph.
  if (cp >= 0x20 && cp < 0x7F) return {std::string(1, static_cast<char>(cp)), false};
  for (std::size_t i = 0; i < caps_.high_characters.size(); ++i) {
    if (cp >= 0xA0 && caps_.high_characters[i] == cp) {
      return {std::string(1, static_cast<char>(0x80 + i)), false};
    }
  }
  // A look-alike where it has none: the line-drawing set's, or an ASCII one.
  const std::optional<std::uint8_t> code = Cp437FromUnicode(cp);
  if (!code) return {"?", false};
  const LegacyGlyph legacy = LegacyGlyphOf(*code, line_drawing_ ? caps_.acsc : "");
  return {std::string(1, legacy.ch), legacy.alt};
}

const Renderer::GlyphBytes& Renderer::BytesOf(const Cell& cell) const {
  switch (cell.glyphs) {
    case Glyphs::kProgram:
      return glyphs_[cell.code];
    case Glyphs::kChosenPage:
      return page_glyphs_[cell.code];
    case Glyphs::kListedPage:
      break;
  }
  // A listed page's cell with no such page shows a space, as the screen's.
  return cell.page < listed_glyphs_.size() ? listed_glyphs_[cell.page][cell.code] : glyphs_[' '];
}

void Renderer::FollowPage(const Screen& screen) {
  if (listed_ != screen.Listed()) {
    // What the terminal shows of the old pages' cells is sent again.
    for (auto& line : shown_) {
      for (Cell& cell : line) {
        if (cell.glyphs == Glyphs::kListedPage) cell = kUnknown;
      }
    }
    below_shown_.reset();
    listed_ = screen.Listed();
    listed_glyphs_.clear();
    if (listed_) {
      for (const ShownPage& page : *listed_) {
        std::array<GlyphBytes, 256>& bytes = listed_glyphs_.emplace_back();
        for (int c = 0; c < 256; ++c) bytes[c] = BytesOf(page[c]);
      }
    }
  }
  if (page_ == &screen.Page()) return;
  if (page_ != nullptr) {
    // What the terminal shows of the old page's cells is sent again.
    for (auto& line : shown_) {
      for (Cell& cell : line) {
        if (cell.glyphs == Glyphs::kChosenPage) cell = kUnknown;
      }
    }
    below_shown_.reset();
  }
  page_ = &screen.Page();
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    page_glyphs_[c] = BytesOf(page_->ShownGlyph(c));
  }
}

void Renderer::Invalidate() {
  cleared_ = false;
  cursor_shown_.reset();
  attr_.reset();
  if (line_drawing_) {
    alt_.reset();
    alt_ready_ = false;
  }
}

Attr Renderer::Visible(const Cell& cell) const {
  const Attr attr = cell.attr;
  if (caps_.color != ColorMode::kNone) return attr;
  int fg = attr.fg >= 8 ? color::kWhite : color::kGrey;
  if (attr.fg == kUnderlinedInMonochrome && glyphs_[cell.code].bytes != " ") {
    fg = kUnderlinedInMonochrome;
  }
  return Attr{static_cast<std::uint8_t>(fg), 0, attr.blink};
}

void Renderer::SetCharset(std::string& out, bool alt) {
  if (alt_ == alt) return;
  if (alt && !alt_ready_) {
    out += caps_.enacs;
    alt_ready_ = true;
  }
  out += alt ? caps_.smacs : caps_.rmacs;
  alt_ = alt;
}

void Renderer::MoveTo(std::string& out, int row, int col) {
  if (row_ == row && col_ == col) return;
  if (row_ == row && col_ > 0) {
    int gap = col - col_;
    if (gap > 0 && gap <= 3 && attr_) {
      // Sending the cells in between again is shorter than a move.
      bool cheap = true;
      for (int c = col_; c < col && cheap; ++c) {
        const Cell& cell = shown_[row - 1][c - 1];
        const GlyphBytes& g = BytesOf(cell);
        cheap = cell != kUnknown && Visible(cell) == *attr_ && g.bytes.size() == 1 && alt_ == g.alt;
      }
      if (cheap) {
        for (int c = col_; c < col; ++c) out += BytesOf(shown_[row - 1][c - 1]).bytes;
        col_ = col;
        return;
      }
    }
  }
  if (row_ == row && col_ > 0 && (col > col_ || caps_.absolute_column)) {
    const int gap = col - col_;
    Csi(out, gap > 0 ? gap : col, gap > 0 ? 'C' : 'G');
  } else if (row_ > 0 && row == row_ + 1 && col == 1) {
    out += "\r\n";
  } else {
    out += "\x1b[";
    if (row != 1) out += std::to_string(row);
    if (col != 1) {
      out += ';';
      out += std::to_string(col);
    }
    out += 'H';
  }
  row_ = row;
  col_ = col;
}

void Renderer::SetAttr(std::string& out, const Cell& cell) {
  const Attr attr = Visible(cell);
  if (attr_ && *attr_ == attr) return;
  const bool eight = caps_.color == ColorMode::kAnsi8 || caps_.color == ColorMode::kNone;
  const bool mono = caps_.color == ColorMode::kNone;
  const auto underlined = [mono](const Attr& a) { return mono && a.fg == kUnderlinedInMonochrome; };
  std::string p;
  if (!attr_) {
    Param(p, 0);
    Foreground(p, caps_.color, attr.fg);
    Background(p, caps_.color, attr.bg);
    if (attr.blink) Param(p, 5);
    if (eight && attr.fg >= 8) Param(p, 1);
    if (underlined(attr)) Param(p, 4);
  } else {
    const Attr& was = *attr_;
    if (eight) {
      if ((was.fg & 7) != (attr.fg & 7)) Foreground(p, caps_.color, attr.fg);
      if ((was.fg >= 8) != (attr.fg >= 8)) Param(p, attr.fg >= 8 ? 1 : 22);
    } else if (was.fg != attr.fg) {
      Foreground(p, caps_.color, attr.fg);
    }
    if (was.bg != attr.bg) Background(p, caps_.color, attr.bg);
    if (was.blink != attr.blink) Param(p, attr.blink ? 5 : 25);
    if (underlined(was) != underlined(attr)) Param(p, underlined(attr) ? 4 : 24);
  }
  out += "\x1b[";
  out += p;
  out += 'm';
  attr_ = attr;
}

void Renderer::Scroll(std::string& out, std::uint64_t n) {
  constexpr int kArea = kRows - 1;  // rows 1..24 scroll, row 25 stays
  if (!caps_.scroll_region || n >= static_cast<std::uint64_t>(kArea)) {
    for (int r = 0; r < kArea; ++r) shown_[r].fill(kUnknown);
    // What another program left no longer lines up with the model's rows.
    foreign_until_.reset();
    return;
  }
  const int k = static_cast<int>(n);
  out += "\x1b[1;24r\x1b[24H";
  out.append(static_cast<std::size_t>(k), '\n');
  out += "\x1b[r";
  row_ = col_ = 0;
  for (int r = 0; r + k < kArea; ++r) shown_[r] = shown_[r + k];
  for (int r = kArea - k; r < kArea; ++r) shown_[r].fill(kUnknown);
}

int Renderer::BlankRun(const Screen& screen, int row, int col) const {
  if (!caps_.erase_blanks) return 0;
  const Attr attr = screen.At(row, col).attr;
  int n = 0;
  for (int c = col; c <= kCols; ++c) {
    const Cell& cell = screen.At(row, c);
    const GlyphBytes& g = BytesOf(cell);
    if (cell.attr != attr || g.alt || g.bytes != " " || Foreign(screen, row, c)) break;
    ++n;
  }
  // Shorter runs cost less as spaces than as an erase and a move past it.
  return n >= kMinBlankRun ? n : 0;
}

std::string Renderer::Update(const Screen& screen) {
  if (cleared_ && !stale_ && generation_ == screen.Generation() && scrolls_ == screen.Scrolls()) {
    return {};
  }
  FollowPage(screen);
  std::string out;
  if (!cleared_) {
    out += kClear;
    attr_.reset();
    row_ = col_ = 1;
    for (auto& line : shown_) line.fill(kUnknown);
    below_shown_.emplace();  // the clear blanked it
    foreign_until_.reset();
    cleared_ = true;
  } else if (screen.Scrolls() != scrolls_) {
    Scroll(out, screen.Scrolls() - scrolls_);
  }
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = screen.At(r, c);
      Cell& shown = shown_[r - 1][c - 1];
      if (cell == shown) continue;
      if (Foreign(screen, r, c)) continue;
      MoveTo(out, r, c);
      SetAttr(out, cell);
      if (const int run = BlankRun(screen, r, c); run > 0) {
        // A run of blanks is erased in one go; the cursor stays put.
        if (c + run > kCols) {
          out += "\x1b[K";
        } else {
          Csi(out, run, 'X');
        }
        for (int k = c; k < c + run; ++k) shown_[r - 1][k - 1] = screen.At(r, k);
        c += run - 1;
        continue;
      }
      const GlyphBytes& g = BytesOf(cell);
      SetCharset(out, g.alt);
      out += g.bytes;
      shown = cell;
      // After the last column the terminal's cursor may wait to wrap: its
      // place is unknown until the next absolute move.
      if (++col_ > kCols) row_ = col_ = 0;
    }
  }
  if (below_present_ && below_shown_ != screen.RowBelow()) {
    // In the terminal's own colours, the rest of the row erased.
    MoveTo(out, kRows + 1, 1);
    out += "\x1b[0m";
    attr_.reset();
    for (const Cell& cell : screen.RowBelow()) {
      const GlyphBytes& g = BytesOf(cell);
      SetCharset(out, g.alt);
      out += g.bytes;
    }
    // A full row leaves the cursor on its last cell, which an erase would
    // blank.
    if (screen.RowBelow().size() < static_cast<std::size_t>(kCols)) out += "\x1b[K";
    below_shown_ = screen.RowBelow();
    row_ = col_ = 0;
  }
  if (screen.CursorVisible()) {
    MoveTo(out, screen.CursorRow(), screen.CursorCol());
    if (cursor_shown_ != true) out += "\x1b[?25h";
    cursor_shown_ = true;
  } else {
    if (cursor_shown_ != false) out += "\x1b[?25l";
    cursor_shown_ = false;
  }
  generation_ = screen.Generation();
  scrolls_ = screen.Scrolls();
  stale_ = false;
  if (out.empty() || !caps_.sync) return out;
  std::string framed;
  framed.reserve(out.size() + kSyncBegin.size() + kSyncEnd.size());
  framed += kSyncBegin;
  framed += out;
  framed += kSyncEnd;
  return framed;
}

void Renderer::SetRowBelow(bool present) {
  if (present && !below_present_) below_shown_.reset();
  below_present_ = present;
}

std::string Renderer::Leave(int row, int col, std::optional<Attr> colours) {
  std::string out;
  attr_.reset();
  if (colours) {
    SetAttr(out, Cell{' ', *colours});  // from a reset: no attribute of the program's stays
    // What the other program does to the attributes is not known.
    attr_.reset();
  } else {
    out += "\x1b[0m";
  }
  if (line_drawing_) {
    SetCharset(out, false);
    // Another program may make a different set available meanwhile.
    alt_ready_ = false;
  }
  MoveTo(out, row, col);
  out += "\x1b[?25h";
  cursor_shown_ = true;
  stale_ = true;
  return out;
}

std::string Renderer::ModesReset() const {
  std::string out;
  for (const ModeReset& reset : kModeResets) {
    const auto own = caps_.mode_resets.find(reset.capability);
    out += own != caps_.mode_resets.end() ? std::string_view(own->second) : reset.common;
  }
  return out;
}

std::string Renderer::WholeScreenAt(int row, int col) {
  return "\x1b[?6l\x1b[r" + CursorAt(row, col);
}

std::string Renderer::CursorAt(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

std::string Renderer::ScrollAreaAt(int row, int col) {
  return "\x1b[1;24r" + CursorAt(row, col);
}

std::string Renderer::FreshRowAt(int row) {
  return CursorAt(row, 1) + "\n";
}

std::string_view Renderer::LeaveMessage() {
  return "\x1b[0m\x1b[?25h";
}

bool Renderer::Foreign(const Screen& screen, int row, int col) const {
  return foreign_until_ && screen.WrittenIn(row, col) <= *foreign_until_;
}

void Renderer::ForgetShown(const Screen& screen, int row, int col) {
  for (auto& line : shown_) line.fill(kUnknown);
  foreign_until_ = screen.Generation();
  generation_ = screen.Generation();
  scrolls_ = screen.Scrolls();
  row_ = row;
  col_ = col;
}

std::string Renderer::TooSmall(int rows, int cols) {
  std::string out(kClear);
  if (line_drawing_) SetCharset(out, false);
  out += "CODAVERT needs a terminal of 80 x 25.\r\n";
  out += "This one is " + std::to_string(cols) + " x " + std::to_string(rows) + ".\r\n";
  out += "Enlarge it, or press Q to quit.\r\n";
  row_ = col_ = 0;
  Invalidate();
  return out;
}

// Mouse mode 1000 reports presses, releases and the wheel; 1006 has them
// sent as CSI < ... M / m, which holds any column and row.
std::string InputModesOn(InputModes modes) {
  std::string out;
  if (modes.keyboard_protocol) out += "\x1b[>1u";
  if (modes.mouse) out += "\x1b[?1000h\x1b[?1006h";
  return out;
}

std::string InputModesOff(InputModes modes) {
  std::string out;
  if (modes.mouse) out += "\x1b[?1006l\x1b[?1000l";
  if (modes.keyboard_protocol) out += "\x1b[<u";
  return out;
}

}  // namespace codavert
