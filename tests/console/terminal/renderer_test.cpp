// The renderer's bytes, played on a small terminal emulator: the terminal
// ends up showing the model cell for cell, with the DOS colours mapped right
// (or none at all), only changed cells sent, no cell content ever reaching
// the terminal as a control byte, and without UTF-8 only ASCII sent, the
// frames through the terminal's line-drawing set.
#include "console/terminal/renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/base/visible_text.h"
#include "console/model/colors.h"
#include "console/model/cp437.h"
#include "console/terminal/terminal_console.h"
#include "console/terminal/terminfo.h"

namespace codavert {
namespace {

// The pen of a terminal cell as the SGR parameters that set it.
struct Pen {
  std::string fg;  // "" default, "31", "94", "38;2;170;0;0"
  std::string bg;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct TermCell {
  std::string glyph = " ";
  Pen pen;
};

// What the DEC line-drawing set shows for the letters the renderer uses
// (the block as the Linux console shows it); any other letter in that set
// shows as a marker that matches no glyph.
std::string DecGlyph(char ch) {
  static const std::pair<char, std::string_view> kShapes[] = {
      {'j', "┘"}, {'k', "┐"}, {'l', "┌"}, {'m', "└"}, {'n', "┼"}, {'q', "─"}, {'t', "├"},
      {'u', "┤"}, {'v', "┴"}, {'w', "┬"}, {'x', "│"}, {'a', "▒"}, {'0', "█"},
  };
  for (const auto& [letter, glyph] : kShapes) {
    if (letter == ch) return std::string(glyph);
  }
  if (ch >= 0x5F && ch <= 0x7E) return std::string("<dec ") + ch + ">";
  return std::string(1, ch);
}

// A terminal just large enough for the screen, understanding the sequences
// the renderer may send and failing the test on anything else.
class MiniTerm {
 public:
  MiniTerm() = default;
  // A terminal that knows no column addressing (CSI n G).
  explicit MiniTerm(bool absolute_column) : absolute_column_(absolute_column) {}
  // A terminal with one row more than the screen.
  static MiniTerm WithRowBelow() {
    MiniTerm t;
    t.rows_ = t.bottom_ = kRows + 1;
    return t;
  }

  // Plays bytes; returns the number of glyphs printed.
  int Play(std::string_view bytes) {
    int printed = 0;
    for (std::size_t i = 0; i < bytes.size();) {
      auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = Escape(bytes, i);
      } else if (b == '\r') {
        col_ = 1, wrap_ = false, ++i;
      } else if (b == '\n') {
        LineFeed(), ++i;
      } else if (b == '\a') {
        ++bells, ++i;
      } else if (b == 0x0E || b == 0x0F) {
        shifted_ = b == 0x0E, ++i;
      } else if (b < 0x20 || b == 0x7F) {
        ADD_FAILURE() << "raw control byte " << int(b) << " at " << i;
        ++i;
      } else {
        std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (b >= 0x80) ++non_ascii;
        const bool drawing = shifted_ ? g1_drawing_ : g0_drawing_;
        Print(drawing && len == 1 ? DecGlyph(bytes[i]) : std::string(bytes.substr(i, len)));
        ++printed;
        i += len;
      }
    }
    return printed;
  }

  const TermCell& At(int row, int col) const { return cells_[row - 1][col - 1]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursor_visible = true;
  Pen pen;
  int bells = 0;
  int clears = 0;
  int sync_depth = 0;
  int non_ascii = 0;
  // True while letters show as the line-drawing set.
  bool Drawing() const { return shifted_ ? g1_drawing_ : g0_drawing_; }

 private:
  // Acts on the sequence at i; returns the index after it.
  std::size_t Escape(std::string_view s, std::size_t i) {
    if (i + 2 < s.size() && (s[i + 1] == '(' || s[i + 1] == ')')) {
      // ESC ( or ESC ) and 0 (line drawing) or B (ASCII): what G0 or G1 holds.
      EXPECT_TRUE(s[i + 2] == '0' || s[i + 2] == 'B') << "character set " << s[i + 2];
      (s[i + 1] == '(' ? g0_drawing_ : g1_drawing_) = s[i + 2] == '0';
      return i + 3;
    }
    if (i + 1 >= s.size() || s[i + 1] != '[') {
      ADD_FAILURE() << "bare ESC at " << i;
      return i + 1;
    }
    std::size_t j = i + 2;
    bool priv = j < s.size() && s[j] == '?';
    if (priv) ++j;
    std::string params;
    while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == ';')) {
      params += s[j++];
    }
    if (j >= s.size()) {
      ADD_FAILURE() << "unfinished sequence";
      return j;
    }
    char final = s[j];
    std::vector<int> p;
    std::size_t start = 0;
    while (start <= params.size() && !params.empty()) {
      std::size_t semi = params.find(';', start);
      std::string part = params.substr(start, semi == std::string::npos ? semi : semi - start);
      p.push_back(part.empty() ? 0 : std::stoi(part));
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    auto arg = [&](std::size_t k, int dflt) { return k < p.size() && p[k] != 0 ? p[k] : dflt; };
    wrap_ = false;
    if (priv) {
      int mode = arg(0, 0);
      if (mode == 25) {
        cursor_visible = final == 'h';
      } else if (mode == 2026) {
        sync_depth += final == 'h' ? 1 : -1;
        EXPECT_GE(sync_depth, 0);
        EXPECT_LE(sync_depth, 1);
      } else {
        ADD_FAILURE() << "private mode " << mode;
      }
      return j + 1;
    }
    switch (final) {
      case 'H':
        row_ = arg(0, 1), col_ = arg(1, 1);
        break;
      case 'C':
        col_ = std::min(kCols, col_ + arg(0, 1));
        break;
      case 'G':
        EXPECT_TRUE(absolute_column_) << "column address sent to a terminal without it";
        col_ = arg(0, 1);
        break;
      case 'J':
        EXPECT_EQ(arg(0, 0), 2);
        for (auto& line : cells_) line.fill(TermCell{" ", pen});
        ++clears;
        break;
      case 'X':  // erase characters, with the pen's colours
        for (int k = col_; k < col_ + arg(0, 1) && k <= kCols; ++k) {
          cells_[row_ - 1][k - 1] = TermCell{" ", pen};
        }
        break;
      case 'K':  // erase to the end of the row
        EXPECT_EQ(arg(0, 0), 0);
        for (int k = col_; k <= kCols; ++k) cells_[row_ - 1][k - 1] = TermCell{" ", pen};
        break;
      case 'r':
        top_ = arg(0, 1), bottom_ = arg(1, rows_);
        row_ = col_ = 1;
        break;
      case 'm':
        Sgr(p);
        break;
      default:
        ADD_FAILURE() << "unexpected sequence ending in " << final;
    }
    return j + 1;
  }

  // Applies SGR parameters to the pen.
  void Sgr(std::vector<int> p) {
    if (p.empty()) p.push_back(0);
    for (std::size_t k = 0; k < p.size(); ++k) {
      int v = p[k];
      if (v == 0) {
        pen = Pen{};
      } else if (v == 1) {
        pen.bold = true;
      } else if (v == 22) {
        pen.bold = false;
      } else if (v == 5) {
        pen.blink = true;
      } else if (v == 25) {
        pen.blink = false;
      } else if (v == 4) {
        pen.underline = true;
      } else if (v == 24) {
        pen.underline = false;
      } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
        pen.fg = std::to_string(v);
      } else if (v >= 40 && v <= 47) {
        pen.bg = std::to_string(v);
      } else if ((v == 38 || v == 48) && k + 4 < p.size() && p[k + 1] == 2) {
        std::string rgb = std::to_string(v) + ";2;" + std::to_string(p[k + 2]) + ";" +
                          std::to_string(p[k + 3]) + ";" + std::to_string(p[k + 4]);
        (v == 38 ? pen.fg : pen.bg) = rgb;
        k += 4;
      } else {
        ADD_FAILURE() << "SGR " << v;
      }
    }
  }

  void LineFeed() {
    wrap_ = false;
    if (row_ == bottom_) {
      for (int r = top_; r < bottom_; ++r) cells_[r - 1] = cells_[r];
      cells_[bottom_ - 1].fill(TermCell{" ", pen});
    } else if (row_ < rows_) {
      ++row_;
    }
  }

  void Print(std::string glyph) {
    if (wrap_) {
      col_ = 1;
      LineFeed();
    }
    ASSERT_TRUE(row_ >= 1 && row_ <= rows_ && col_ >= 1 && col_ <= kCols);
    cells_[row_ - 1][col_ - 1] = TermCell{std::move(glyph), pen};
    if (col_ == kCols) {
      wrap_ = true;
    } else {
      ++col_;
    }
  }

  std::array<std::array<TermCell, kCols>, kRows + 1> cells_{};
  int rows_ = kRows;
  int row_ = 1, col_ = 1;
  bool wrap_ = false;
  int top_ = 1, bottom_ = kRows;
  bool absolute_column_ = true;
  // G0 or G1 holds the line-drawing set; G1 is shifted in (SO).
  bool g0_drawing_ = false;
  bool g1_drawing_ = false;
  bool shifted_ = false;
};

// The ANSI number of each DOS colour 0..7.
constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
// The VGA palette as "r;g;b".
constexpr std::array<std::string_view, 16> kVga = {
    "0;0;0",     "0;0;170",     "0;170;0",    "0;170;170",   "170;0;0",   "170;0;170",
    "170;85;0",  "170;170;170", "85;85;85",   "85;85;255",   "85;255;85", "85;255;255",
    "255;85;85", "255;85;255",  "255;255;85", "255;255;255",
};

// The pen a model attribute must get in a colour mode, on a cell that shows
// a glyph (not blank) or not.
Pen Expected(ColorMode mode, Attr a, bool blank) {
  Pen p;
  p.blink = a.blink;
  switch (mode) {
    case ColorMode::kAnsi8:
      p.fg = std::to_string(30 + kAnsi[a.fg & 7]);
      p.bold = a.fg >= 8;
      p.bg = std::to_string(40 + kAnsi[a.bg]);
      break;
    case ColorMode::kAnsi16:
      p.fg = std::to_string((a.fg >= 8 ? 90 : 30) + kAnsi[a.fg & 7]);
      p.bg = std::to_string(40 + kAnsi[a.bg]);
      break;
    case ColorMode::kTrueColor:
      p.fg = "38;2;" + std::string(kVga[a.fg]);
      p.bg = "48;2;" + std::string(kVga[a.bg]);
      break;
    case ColorMode::kNone:
      // The command letters' red, underlined where there is a glyph.
      p.bold = a.fg >= 8;
      p.underline = a.fg == 4 && !blank;
      break;
  }
  return p;
}

// The glyph a code must show as: its UTF-8 glyph, or on a terminal without
// UTF-8 its legacy glyph through the line-drawing set of acsc.
using GlyphOf = std::function<std::string(std::uint8_t)>;

// The legacy glyphs of a terminal with the given acsc pairs.
GlyphOf Legacy(std::string acsc) {
  return [acsc](std::uint8_t code) {
    const LegacyGlyph g = LegacyGlyphOf(code, acsc);
    return g.alt ? DecGlyph(g.ch) : std::string(1, g.ch);
  };
}

// Checks that the terminal shows the model: every glyph, pen and the cursor.
void ExpectShows(const MiniTerm& t, const Screen& s, ColorMode mode, const GlyphOf& glyph_of = {}) {
  int bad = 0;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = s.At(r, c);
      std::string glyph(GlyphUtf8(cell.code));
      if (cell.code == 0 || cell.code == 255) glyph.assign(1, ' ');
      if (glyph_of) glyph = glyph_of(cell.code);
      const TermCell& got = t.At(r, c);
      const Pen want = Expected(mode, cell.attr, glyph == " ");
      if ((got.glyph != glyph || !(got.pen == want)) && ++bad <= 5) {
        ADD_FAILURE() << "cell " << r << "," << c << " shows '" << got.glyph << "' fg "
                      << got.pen.fg << " bg " << got.pen.bg
                      << (got.pen.underline ? " underlined" : "") << ", model has code "
                      << int(cell.code) << " fg " << int(cell.attr.fg) << " bg "
                      << int(cell.attr.bg);
      }
    }
  }
  EXPECT_EQ(t.cursor_visible, s.CursorVisible());
  if (s.CursorVisible()) {
    EXPECT_EQ(t.row(), s.CursorRow());
    EXPECT_EQ(t.col(), s.CursorCol());
  }
  EXPECT_EQ(t.sync_depth, 0);
}

// A screen holding every code 0..255 in every colour pair and blink.
Screen Busy() {
  Screen s;
  for (int i = 0; i < kRows * kCols; ++i) {
    Attr a{static_cast<std::uint8_t>(i % 16), static_cast<std::uint8_t>((i / 16) % 8),
           (i / 128) % 2 == 1};
    s.SetCell(i / kCols + 1, i % kCols + 1, static_cast<std::uint8_t>(i % 256), a);
  }
  return s;
}

constexpr ColorMode kModes[] = {ColorMode::kAnsi8, ColorMode::kAnsi16, ColorMode::kTrueColor,
                                ColorMode::kNone};

TEST(RendererTest, FirstFrameClearsOnceAndShowsEveryCodeInEveryColour) {
  for (ColorMode mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    Screen s = Busy();
    Renderer r({mode, true, true});
    MiniTerm t;
    std::string bytes = r.Update(s);
    EXPECT_TRUE(bytes.starts_with("\x1b[?2026h"));
    EXPECT_TRUE(bytes.ends_with("\x1b[?2026l"));
    EXPECT_EQ(t.Play(bytes), kRows * kCols);
    EXPECT_EQ(t.clears, 1);
    ExpectShows(t, s, mode);
  }
}

TEST(RendererTest, DosColourNumbersMapOntoAnsiOrder) {
  // Blue, cyan, red and brown sit at different places in ANSI's order.
  struct Case {
    ColorMode mode;
    Attr attr;
    Pen pen;
  };
  const Case cases[] = {
      {ColorMode::kAnsi16, {1, 4, false}, {"34", "41", false, false}},
      {ColorMode::kAnsi16, {3, 6, false}, {"36", "43", false, false}},
      {ColorMode::kAnsi16, {12, 1, true}, {"91", "44", false, true}},
      {ColorMode::kAnsi16, {14, 0, false}, {"93", "40", false, false}},
      {ColorMode::kAnsi8, {14, 3, false}, {"33", "46", true, false}},
      {ColorMode::kAnsi8, {6, 7, false}, {"33", "47", false, false}},
      {ColorMode::kTrueColor, {6, 1, false}, {"38;2;170;85;0", "48;2;0;0;170", false, false}},
      {ColorMode::kTrueColor, {9, 0, false}, {"38;2;85;85;255", "48;2;0;0;0", false, false}},
  };
  for (const Case& c : cases) {
    Screen s;
    s.SetCell(1, 1, 'A', c.attr);
    Renderer r({c.mode, false, true});
    MiniTerm t;
    t.Play(r.Update(s));
    EXPECT_EQ(t.At(1, 1).pen, c.pen) << "fg " << int(c.attr.fg) << " bg " << int(c.attr.bg);
  }
}

TEST(RendererTest, BoldAndBlinkAreSwitchedOffAgainForTheNextCell) {
  // With eight colours a bright cell next to a dark one of the same hue
  // differs only in bold.
  Screen s;
  s.SetCell(2, 1, 'a', Attr{14, 0, true});
  s.SetCell(2, 2, 'b', Attr{6, 0, false});
  Renderer r({ColorMode::kAnsi8, true, true});
  MiniTerm t;
  t.Play(r.Update(s));
  ExpectShows(t, s, ColorMode::kAnsi8);
  EXPECT_FALSE(t.At(2, 2).pen.bold);
  EXPECT_FALSE(t.At(2, 2).pen.blink);
}

// Without colours the command letters' red shows underlined, and only
// there: not the letters around it, not a red blank, not a bright red (bold).
TEST(RendererTest, InMonochromeTheCommandLettersAreUnderlined) {
  Screen s;
  const Attr bar{color::kBlack, color::kGrey, false};
  const Attr letter{color::kRed, color::kGrey, false};
  const char* const text = "HeLp RED  x";
  const Attr attrs[] = {bar,
                        bar,
                        letter,
                        bar,
                        bar,
                        letter,
                        letter,
                        letter,
                        letter,
                        letter,
                        Attr{color::kLightRed, 0, false}};
  for (int i = 0; text[i] != '\0'; ++i) {
    s.SetCell(1, i + 1, static_cast<std::uint8_t>(text[i]), attrs[i]);
  }
  Renderer r({ColorMode::kNone, true, true});
  MiniTerm t;
  t.Play(r.Update(s));
  std::string underlined;
  for (int c = 1; c <= 11; ++c) underlined += t.At(1, c).pen.underline ? 'u' : '.';
  EXPECT_EQ(underlined, "..u..uuu...");
  EXPECT_TRUE(t.At(1, 11).pen.bold);
  // A screen in colour gets no underline.
  Renderer colour({ColorMode::kAnsi16, true, true});
  MiniTerm in_colour;
  in_colour.Play(colour.Update(s));
  for (int c = 1; c <= 11; ++c) EXPECT_FALSE(in_colour.At(1, c).pen.underline) << c;
}

TEST(RendererTest, LaterUpdatesSendOnlyTheChangedCells) {
  Screen s = Busy();
  Renderer r({ColorMode::kAnsi16, true, true});
  MiniTerm t;
  t.Play(r.Update(s));

  // Nothing changed, or the same text written again: no bytes at all.
  EXPECT_EQ(r.Update(s), "");
  s.SetCell(5, 1, s.At(5, 1).code, s.At(5, 1).attr);
  EXPECT_EQ(r.Update(s), "");

  // Three cells far apart, one of them a change of colour only.
  s.SetCell(3, 10, 'Q', Attr{15, 1, false});
  s.SetCell(12, 40, 0xDB, Attr{4, 0, false});
  s.SetCell(25, 80, s.At(25, 80).code, Attr{2, 5, true});
  std::string bytes = r.Update(s);
  EXPECT_EQ(t.Play(bytes), 3);
  EXPECT_EQ(t.clears, 1);
  EXPECT_LT(bytes.size(), 80u);
  ExpectShows(t, s, ColorMode::kAnsi16);
}

TEST(RendererTest, RunsOfBlanksGoOutAsOneEraseWhereTheTerminalHasIt) {
  for (bool erase : {true, false}) {
    Screen s = Busy();
    RenderCaps caps{ColorMode::kAnsi16, true, true};
    caps.erase_blanks = erase;
    Renderer r(caps);
    MiniTerm t;
    t.Play(r.Update(s));
    // A blue row of blanks with a letter in its middle, and a short run.
    s.SetColor(0, 1);
    s.Locate(7, 1);
    s.PutText(std::string(40, ' ') + "x" + std::string(39, ' '));
    s.Locate(9, 3);
    s.PutText("   ");
    std::string bytes = r.Update(s);
    t.Play(bytes);
    ExpectShows(t, s, ColorMode::kAnsi16);
    const bool erased =
        bytes.find("X") != std::string::npos && bytes.find("\x1b[K") != std::string::npos;
    EXPECT_EQ(erased, erase);
    if (erase) {
      EXPECT_LT(bytes.size(), 60u);
    }
  }
}

TEST(RendererTest, AfterForgetShownOnlyCellsWrittenSinceAreSentEvenWithWhatTheyHeld) {
  RenderCaps caps{ColorMode::kAnsi16, true, true};
  caps.erase_blanks = true;
  Renderer r(caps);
  MiniTerm t;
  Screen s;
  s.Locate(24, 1);
  s.PutText("C:\\>ls");
  t.Play(r.Update(s));
  // Another program writes over the terminal.
  t.Play("\x1b[24;1Hhello world\x1b[10;1H" + std::string(12, 'f') + "foreign");
  r.ForgetShown(s, 10, 20);
  // The same prompt written again, and a run of blanks beside the other
  // program's text.
  s.Locate(24, 1);
  s.PutText("C:\\>");
  s.Locate(10, 1);
  s.PutText(std::string(12, ' '));
  t.Play(r.Update(s));
  std::string row24, row10;
  for (int c = 1; c <= 11; ++c) row24 += t.At(24, c).glyph;
  for (int c = 1; c <= 19; ++c) row10 += t.At(10, c).glyph;
  EXPECT_EQ(row24, "C:\\>o world");
  EXPECT_EQ(row10, std::string(12, ' ') + "foreign");
  // A clear ends it: everything is painted again.
  r.Invalidate();
  t.Play(r.Update(s));
  ExpectShows(t, s, ColorMode::kAnsi16);
}

TEST(RendererTest, CellContentNeverActsAsAControlSequence) {
  // A value file holding ESC [ 2 J, BEL and a line feed shows glyphs only.
  Screen s;
  Renderer r({ColorMode::kAnsi16, true, true});
  MiniTerm t;
  t.Play(r.Update(s));
  const std::string_view hostile = "\x1b[2J\a\n\r\x08\x7f\x9b\xff";
  int col = 1;
  for (char ch : hostile) s.SetCell(7, col++, static_cast<std::uint8_t>(ch), Attr{});
  std::string bytes = r.Update(s);
  EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
  t.Play(bytes);
  EXPECT_EQ(t.clears, 1);
  EXPECT_EQ(t.bells, 0);
  EXPECT_EQ(t.At(7, 1).glyph, "←");
  ExpectShows(t, s, ColorMode::kAnsi16);
}

TEST(RendererTest, CursorFollowsTheModel) {
  Screen s;
  Renderer r({ColorMode::kAnsi16, true, true});
  MiniTerm t;
  t.Play(r.Update(s));
  EXPECT_FALSE(t.cursor_visible);
  s.Locate(12, 33, true);
  t.Play(r.Update(s));
  ExpectShows(t, s, ColorMode::kAnsi16);
  s.Locate(3, 1);
  s.PutText("abc");
  t.Play(r.Update(s));
  ExpectShows(t, s, ColorMode::kAnsi16);
  s.Locate(std::nullopt, std::nullopt, false);
  t.Play(r.Update(s));
  EXPECT_FALSE(t.cursor_visible);
}

TEST(RendererTest, ScrollingKeepsRow25AndTheTerminalInStep) {
  for (bool region : {true, false}) {
    SCOPED_TRACE(region);
    Screen s = Busy();
    Renderer r({ColorMode::kAnsi16, true, region});
    MiniTerm t;
    t.Play(r.Update(s));
    s.Locate(24, 1, true);
    s.PutLine("one");
    s.PutLine("two");
    s.PutText("three");
    std::string bytes = r.Update(s);
    int printed = t.Play(bytes);
    ExpectShows(t, s, ColorMode::kAnsi16);
    // With a scroll region only the new rows are sent.
    if (region) {
      EXPECT_LE(printed, 3 * kCols);
    }
  }
}

TEST(RendererTest, InvalidateAndTheTooSmallMessageLeadToAFullRepaint) {
  Screen s = Busy();
  Renderer r({ColorMode::kTrueColor, true, true});
  MiniTerm t;
  t.Play(r.Update(s));

  std::string message = r.TooSmall(20, 60);
  EXPECT_NE(message.find("80 x 25"), std::string::npos);
  EXPECT_NE(message.find("60 x 20"), std::string::npos);
  t.Play(message);
  EXPECT_EQ(t.Play(r.Update(s)), kRows * kCols);
  ExpectShows(t, s, ColorMode::kTrueColor);

  r.Invalidate();
  MiniTerm fresh;
  EXPECT_EQ(fresh.Play(r.Update(s)), kRows * kCols);
  ExpectShows(fresh, s, ColorMode::kTrueColor);
}

// The row below the screen as the terminal shows it, trailing blanks dropped.
std::string RowBelowText(const MiniTerm& t) {
  std::string text;
  for (int c = 1; c <= kCols; ++c) text += t.At(kRows + 1, c).glyph;
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(RendererTest, RowBelowIsShownOnlyWhereTheTerminalHasIt) {
  Screen s = Busy();
  s.SetRowBelow(Cp437("U+263A ") + "\x01" + " \x07\x0d" + std::string(100, 'x'));
  Renderer r({ColorMode::kAnsi16, true, true});
  r.SetRowBelow(true);
  MiniTerm t = MiniTerm::WithRowBelow();
  t.Play(r.Update(s));
  ExpectShows(t, s, ColorMode::kAnsi16);
  // Glyphs for every code, none acted on, cut at 80 columns, in the
  // terminal's own colours.
  EXPECT_EQ(RowBelowText(t), "U+263A ☺ •♪" + std::string(69, 'x'));
  EXPECT_EQ(t.At(kRows + 1, 1).pen, Pen{});

  // Only a change is sent; a shorter text leaves no rest of the longer one,
  // and the screen's own cells keep their colours.
  EXPECT_EQ(r.Update(s), "");
  s.SetRowBelow("short");
  s.SetCell(25, 80, 'Z', Attr{4, 2, false});
  t.Play(r.Update(s));
  EXPECT_EQ(RowBelowText(t), "short");
  ExpectShows(t, s, ColorMode::kAnsi16);
  // Clearing the screen blanks it.
  s.ClearScreen();
  t.Play(r.Update(s));
  EXPECT_EQ(RowBelowText(t), "");

  // A terminal of 25 rows gets nothing of it, and one that grows a row gets
  // it painted.
  Screen plain = Busy();
  plain.SetRowBelow("hidden");
  Renderer r25({ColorMode::kAnsi16, true, true});
  MiniTerm t25;
  t25.Play(r25.Update(plain));
  ExpectShows(t25, plain, ColorMode::kAnsi16);
  const std::string once = r25.Update(plain);
  EXPECT_EQ(once, "");
  r25.SetRowBelow(true);
  r25.Invalidate();
  MiniTerm grown = MiniTerm::WithRowBelow();
  grown.Play(r25.Update(plain));
  EXPECT_EQ(RowBelowText(grown), "hidden");
}

TEST(RendererTest, LeaveResetsAttributesAndShowsTheCursorWhereAsked) {
  Screen s = Busy();
  Renderer r({ColorMode::kAnsi16, true, true});
  MiniTerm t;
  t.Play(r.Update(s));
  t.Play(r.Leave(3, 1));
  EXPECT_EQ(t.pen, Pen{});
  EXPECT_TRUE(t.cursor_visible);
  EXPECT_EQ(t.row(), 3);
  EXPECT_EQ(t.col(), 1);
  // Taken back with nothing changed: the cursor is hidden again.
  t.Play(r.Update(s));
  EXPECT_FALSE(t.cursor_visible);
}

// The capabilities of a terminal type as the console takes them, with or
// without UTF-8.
RenderCaps CapsOf(std::string_view term, bool utf8) {
  RenderCaps caps = LoadTerminalEntry(term).caps;
  caps.utf8 = utf8;
  return caps;
}

TEST(RendererTest, WithoutUtf8EveryCodeIsOneAsciiCharacter) {
  // xterm's set has no block; the Linux console's has.
  const std::string xterm = LoadTerminalEntry("xterm-256color").caps.acsc;
  const std::string console = LoadTerminalEntry("linux").caps.acsc;
  struct Case {
    std::uint8_t code;
    LegacyGlyph with_xterm;
    LegacyGlyph without_set;
  };
  const Case cases[] = {
      {'A', {'A', false}, {'A', false}},   // a letter
      {0x00, {' ', false}, {' ', false}},  // blank
      {0xFF, {' ', false}, {' ', false}},  // no-break space
      {0xC9, {'l', true}, {'+', false}},   // ╔
      {0xBC, {'j', true}, {'+', false}},   // ╝
      {0xCD, {'q', true}, {'=', false}},   // ═
      {0xBA, {'x', true}, {'|', false}},   // ║
      {0xC5, {'n', true}, {'+', false}},   // ┼
      {0xD1, {'w', true}, {'+', false}},   // ╤
      {0xB0, {'.', false}, {'.', false}},  // ░
      {0xB1, {'a', true}, {':', false}},   // ▒
      {0xB2, {'#', false}, {'#', false}},  // ▓
      {0xDB, {'#', false}, {'#', false}},  // █
      {0xDF, {'"', false}, {'"', false}},  // ▀
      {0x82, {'e', false}, {'e', false}},  // é
      {0x8E, {'A', false}, {'A', false}},  // Ä
      {0xA5, {'N', false}, {'N', false}},  // Ñ
      {0xE0, {'a', false}, {'a', false}},  // α
      {0xE3, {'n', false}, {'n', false}},  // π
      {0x18, {'^', false}, {'^', false}},  // ↑
      {0x19, {'v', false}, {'v', false}},  // ↓
      {0x1A, {'>', false}, {'>', false}},  // →
      {0x1B, {'<', false}, {'<', false}},  // ←
      {0xF8, {'o', false}, {'o', false}},  // °
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LegacyGlyphOf(c.code, xterm), c.with_xterm) << int(c.code);
    EXPECT_EQ(LegacyGlyphOf(c.code, ""), c.without_set) << int(c.code);
  }
  EXPECT_EQ(LegacyGlyphOf(0xDB, console), (LegacyGlyph{'0', true}));
  // An acsc that would put a control byte on the terminal is not used.
  EXPECT_EQ(LegacyGlyphOf(0xC4, "q\x1b"), (LegacyGlyph{'-', false}));
  for (int code = 0; code < 256; ++code) {
    for (const std::string& acsc : {xterm, console, std::string()}) {
      const char ch = LegacyGlyphOf(static_cast<std::uint8_t>(code), acsc).ch;
      EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << code;
    }
  }
}

TEST(RendererTest, WithoutUtf8FramesGoThroughTheLineDrawingSetAndLeaveIt) {
  // xterm switches G0 (ESC ( 0); the Linux console shifts to G1 (SO).
  for (std::string_view term : {"xterm-256color", "linux"}) {
    SCOPED_TRACE(term);
    const RenderCaps caps = CapsOf(term, false);
    Screen s = Busy();
    Renderer r(caps);
    MiniTerm t;
    t.Play(r.Update(s));
    EXPECT_EQ(t.non_ascii, 0);
    ExpectShows(t, s, caps.color, Legacy(caps.acsc));
    // A frame corner last: the line-drawing set is on when the terminal is
    // given back or gets the too-small message, and both leave it.
    s.SetCell(25, 80, 0xC9, Attr{});
    t.Play(r.Update(s));
    ASSERT_TRUE(t.Drawing());
    t.Play(r.Leave(25, 1));
    EXPECT_FALSE(t.Drawing());
    s.SetCell(25, 80, 0xBB, Attr{});
    t.Play(r.Update(s));
    ASSERT_TRUE(t.Drawing());
    t.Play(r.TooSmall(24, 80));
    EXPECT_FALSE(t.Drawing());
    EXPECT_EQ(t.Play(r.Update(s)), kRows * kCols);
    ExpectShows(t, s, caps.color, Legacy(caps.acsc));
  }
}

TEST(RendererTest, OnlyCellsOfTheChosenPageShowIt) {
  // On 850, code 199 is Ã and 182 Â, where 437 has frame pieces.
  const PcPage page = PcPage::Build(*FindPage(kPcPages, "850"));
  Screen s;
  s.SetPage(page);
  s.Locate(1, 1);
  s.PutText("\xc7\xb6");
  s.PutCodes("\xc7\xb6\x01\x9b");
  Renderer r(CapsOf("xterm-256color", true));
  MiniTerm t;
  t.Play(r.Update(s));
  EXPECT_EQ(t.At(1, 1).glyph, "╟");
  EXPECT_EQ(t.At(1, 2).glyph, "╢");
  EXPECT_EQ(t.At(1, 3).glyph, "Ã");
  EXPECT_EQ(t.At(1, 4).glyph, "Â");
  EXPECT_EQ(t.At(1, 5).glyph, "☺");  // codes below 32 keep the PC's glyphs
  EXPECT_EQ(t.At(1, 6).glyph, "ø");
  // A code the page leaves undefined shows blank; so does Latin 1's C1.
  const PcPage windows = PcPage::Build(*FindPage(kPcPages, "1252"));
  s.SetPage(windows);
  s.Locate(2, 1);
  s.PutCodes("\x81\x80");
  t.Play(r.Update(s));
  EXPECT_EQ(t.At(2, 1).glyph, " ");
  EXPECT_EQ(t.At(2, 2).glyph, "€");
  EXPECT_EQ(t.At(1, 3).glyph, "Ç");  // the whole screen follows a new page
}

TEST(RendererTest, ListedPageCellsShowTheirPageAnywhereAndFollowANewList) {
  // Cells of listed pages in the grid (as the file screen's EBCDIC pane has
  // them) and in the row below; code 0x65 is Á in the first page, Ж in the
  // second.
  ShownPage first{};
  ShownPage second{};
  first.fill(U' ');
  second.fill(U' ');
  first[0x65] = U'Á';
  second[0x65] = U'Ж';
  Screen s;
  s.SetListedPages(std::make_shared<const std::vector<ShownPage>>(std::vector{first, second}));
  s.SetCell(1, 1, Cell{0x65, Attr{}, Glyphs::kListedPage, 0});
  s.SetCell(1, 2, Cell{0x65, Attr{}, Glyphs::kListedPage, 1});
  s.SetCell(1, 3, Cell{0x65, Attr{}, Glyphs::kListedPage, 2});  // no such page: blank
  s.SetRowBelow(std::vector{Cell{0x65, Attr{}, Glyphs::kListedPage, 1}});
  Renderer r(CapsOf("xterm-256color", true));
  r.SetRowBelow(true);
  MiniTerm t = MiniTerm::WithRowBelow();
  t.Play(r.Update(s));
  EXPECT_EQ(t.At(1, 1).glyph, "Á");
  EXPECT_EQ(t.At(1, 2).glyph, "Ж");
  EXPECT_EQ(t.At(1, 3).glyph, " ");
  EXPECT_EQ(RowBelowText(t), "Ж");
  // Other pages under the same cells: the cells are sent again.
  s.SetListedPages(std::make_shared<const std::vector<ShownPage>>(std::vector{second, first}));
  t.Play(r.Update(s));
  EXPECT_EQ(t.At(1, 1).glyph, "Ж");
  EXPECT_EQ(t.At(1, 2).glyph, "Á");
  EXPECT_EQ(RowBelowText(t), "Á");
}

TEST(RendererTest, OnThePage437TheCodesCellsAreSentAsTheProgramsOwn) {
  // Every code in every cell, once as the program's glyph and once as the
  // code's own character: the same bytes, with and without UTF-8.
  Screen program;
  Screen page;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const auto code = static_cast<std::uint8_t>((r * kCols + c) % 256);
      const Attr attr{static_cast<std::uint8_t>(r % 16), static_cast<std::uint8_t>(c % 8), false};
      program.SetCell(r, c, code, attr);
      page.SetCell(r, c, code, attr, Glyphs::kChosenPage);
    }
  }
  for (bool utf8 : {true, false}) {
    Renderer a(CapsOf("xterm-256color", utf8));
    Renderer b(CapsOf("xterm-256color", utf8));
    EXPECT_EQ(a.Update(program), b.Update(page)) << utf8;
  }
}

TEST(RendererTest, ASingleByteLocaleGetsItsOwnByteForTheGlyphsItsSetHas) {
  RenderCaps caps = CapsOf("xterm-256color", false);
  // ISO-8859-1: each byte is its own code point.
  for (std::size_t i = 0; i < caps.high_characters.size(); ++i) {
    caps.high_characters[i] = static_cast<char32_t>(0x80 + i);
  }
  const PcPage russian = PcPage::Build(*FindPage(kPcPages, "866"));
  Screen s;
  s.SetPage(russian);
  s.Locate(1, 1);
  s.PutText("\x82\xab\xc9\xe2\x15\xff");  // é ½ ╔ Γ § and the no-break space
  s.PutCodes("\x80\xf8");                 // А and ° in 866
  Renderer r(caps);
  const std::string bytes = r.Update(s);
  // é, ½, § and ° as Latin 1's bytes; ╔ from the line-drawing set, Γ as a
  // look-alike, А (not in Latin 1, nor in 437) as a question mark.
  EXPECT_NE(bytes.find("\xe9\xbd"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b(0l\x1b(B"), std::string::npos);
  EXPECT_NE(bytes.find("r\xa7 ?\xb0"), std::string::npos);
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    EXPECT_TRUE(b < 0x80 || b >= 0xA0) << int(b);  // no C1 control
  }
}

TEST(RendererTest, AnySeriesOfChangesLeavesTheTerminalShowingTheModel) {
  struct Case {
    const char* name;
    RenderCaps caps;
  };
  const Case cases[] = {
      {"eight colours", {ColorMode::kAnsi8, true, true}},
      {"vt220 without UTF-8", CapsOf("vt220", false)},
      {"Linux console without UTF-8", CapsOf("linux", false)},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    const GlyphOf glyph_of = tc.caps.utf8 ? GlyphOf{} : Legacy(tc.caps.acsc);
    const ColorMode mode = tc.caps.color;
    const bool absolute_column = tc.caps.absolute_column;
    std::mt19937 rng(2026);
    Screen s;
    Renderer r(tc.caps);
    MiniTerm t(absolute_column);
    for (int round = 0; round < 300; ++round) {
      int changes = static_cast<int>(rng() % 12);
      for (int k = 0; k < changes; ++k) {
        int row = static_cast<int>(rng() % kRows) + 1;
        int col = static_cast<int>(rng() % kCols) + 1;
        // Mostly ASCII in few colours, so runs and short gaps occur.
        auto code = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() % 256 : 'a' + rng() % 3);
        Attr a{static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() % 16 : 7),
               static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() % 8 : 0), rng() % 9 == 0};
        int run = static_cast<int>(rng() % 6) + 1;
        for (int c = col; c < col + run && c <= kCols; ++c) s.SetCell(row, c, code, a);
      }
      if (rng() % 10 == 0) {
        s.Locate(24, 1);
        s.PutLine("scrolled");
      }
      if (rng() % 7 == 0) {
        s.Locate(static_cast<int>(rng() % kRows) + 1, static_cast<int>(rng() % kCols) + 1,
                 rng() % 2 == 0);
      }
      t.Play(r.Update(s));
      ExpectShows(t, s, mode, glyph_of);
      if (HasFailure()) break;
    }
  }
}

TEST(TermCapsTest, ColourModeComesFromColourCountDirectColourColortermAndNoColor) {
  constexpr DirectColor kNo = DirectColor::kNo;
  constexpr DirectColor kYes = DirectColor::kYes;
  struct Case {
    int colors;
    DirectColor direct;
    ColorSettings settings;
    ColorMode mode;
  };
  const Case cases[] = {
      {8, kNo, {}, ColorMode::kAnsi8},
      {-1, kNo, {}, ColorMode::kNone},
      {-1, kNo, {.colorterm = "truecolor"}, ColorMode::kNone},
      {-1, kYes, {}, ColorMode::kNone},
      {2, kNo, {}, ColorMode::kNone},
      {16, kNo, {}, ColorMode::kAnsi16},
      {256, kNo, {}, ColorMode::kAnsi16},
      {256, kNo, {.colorterm = "truecolor"}, ColorMode::kTrueColor},
      {8, kNo, {.colorterm = "24bit"}, ColorMode::kTrueColor},
      {256, kNo, {.colorterm = "yes"}, ColorMode::kAnsi16},
      {0x1000000, kYes, {}, ColorMode::kTrueColor},  // terminfo alone says so
      {256, kYes, {.colorterm = "yes"}, ColorMode::kTrueColor},
      // NO_COLOR wins over everything.
      {256, kNo, {.no_color = true}, ColorMode::kNone},
      {256, kYes, {.colorterm = "truecolor", .no_color = true}, ColorMode::kNone},
      {8, kNo, {.no_color = true}, ColorMode::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseColorMode(c.colors, c.direct, c.settings), c.mode)
        << c.colors << " " << (c.direct == kYes ? "direct " : "") << c.settings.colorterm
        << (c.settings.no_color ? " NO_COLOR" : "");
  }
}

TEST(TermCapsTest, TerminalsThatCannotPlaceTheCursorAreRefused) {
  for (std::string_view term : {"", "dumb", "no-such-terminal-type"}) {
    EXPECT_THROW(LoadTerminalEntry(term), TerminalUnavailable) << term;
  }
  EXPECT_EQ(LoadTerminalEntry("xterm-256color").caps.color, ColorMode::kAnsi16);
  EXPECT_EQ(LoadTerminalEntry("xterm-256color", {.colorterm = "truecolor"}).caps.color,
            ColorMode::kTrueColor);
  EXPECT_EQ(LoadTerminalEntry("vt220").caps.color, ColorMode::kNone);
}

TEST(TermCapsTest, MovesAndTheLineDrawingSetComeFromTerminfo) {
  const RenderCaps xterm = LoadTerminalEntry("xterm-256color").caps;
  EXPECT_TRUE(xterm.absolute_column);
  EXPECT_EQ(xterm.smacs, "\x1b(0");
  EXPECT_EQ(xterm.rmacs, "\x1b(B");
  EXPECT_NE(xterm.acsc.find("qq"), std::string::npos);
  // vt220's entry pads its switches ("$<2>"); a pseudo-terminal needs none.
  const RenderCaps vt220 = LoadTerminalEntry("vt220").caps;
  EXPECT_FALSE(vt220.absolute_column);
  EXPECT_EQ(vt220.smacs, "\x1b(0");
  EXPECT_EQ(vt220.rmacs, "\x1b(B");
  // The Linux console shifts to G1, which enacs loads with the set.
  const RenderCaps console = LoadTerminalEntry("linux").caps;
  EXPECT_EQ(console.smacs, "\x0e");
  EXPECT_EQ(console.rmacs, "\x0f");
  EXPECT_EQ(console.enacs, "\x1b)0");
}

TEST(RendererTest, ModesAreResetThroughTheEntrysOwnStringsElseTheCommonOnes) {
  RenderCaps plain;
  RenderCaps own;
  own.mode_resets = {{"smam", "<1>"}, {"Se", "<2>"}, {"rmkx", "<3>"}};
  const std::string common = Renderer(plain).ModesReset();
  const std::string mine = Renderer(own).ModesReset();
  for (std::string_view part : {"\x1b[?1047l", "\x1b[?5l", "\x1b[4l", "\x1b[?2004l", "\x1b[?1000l",
                                "\x1b[?1004l", "\x1b(B\x0f"}) {
    EXPECT_NE(common.find(part), std::string::npos) << VisibleText(part);
    EXPECT_NE(mine.find(part), std::string::npos) << VisibleText(part);
  }
  EXPECT_NE(common.find("\x1b[?7h"), std::string::npos);
  EXPECT_EQ(mine.find("\x1b[?7h"), std::string::npos);
  EXPECT_EQ(mine.find("\x1b[?1l\x1b>"), std::string::npos);
  for (std::string_view part : {"<1>", "<2>", "<3>"}) {
    EXPECT_NE(mine.find(part), std::string::npos) << part;
  }
  // None of it moves the cursor: no origin mode, scroll region or address.
  for (const std::string& bytes : {common, mine}) {
    EXPECT_EQ(bytes.find("?6"), std::string::npos) << VisibleText(bytes);
    EXPECT_EQ(bytes.find_first_of("rH"), std::string::npos) << VisibleText(bytes);
  }
  // xterm's entry has its own strings for most of them.
  const RenderCaps xterm = LoadTerminalEntry("xterm-256color").caps;
  for (const char* cap : {"sgr0", "rmir", "smam", "rmkx", "cnorm", "Se", "BD"}) {
    EXPECT_TRUE(xterm.mode_resets.contains(cap)) << cap;
  }
}

}  // namespace
}  // namespace codavert
