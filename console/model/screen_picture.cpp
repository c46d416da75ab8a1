// SVG picture of the screen: background rectangles merged across runs and
// rows, text runs stretched to their cells, the cursor's underline.
#include "console/model/screen_picture.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "console/base/utf8.h"
#include "console/model/colors.h"
#include "console/model/cp437.h"

namespace codavert {

namespace {

constexpr int kWidth = kCols * kPictureCellWidth;
constexpr int kHeight = kRows * kPictureCellHeight;
// The font size whose monospace advance (0.6 em) is one cell, and the
// baseline that centres the font's line box (1.16 em) on the cell, so that
// frame lines meet from row to row.
constexpr int kFontSize = 15;
constexpr int kBaseline = 13;
// The PC's underline cursor: the cell's two bottom scan lines.
constexpr int kCursorTop = 14;
constexpr int kCursorHeight = 2;
// Monospace fonts that have the line-drawing and block glyphs, best first.
constexpr std::string_view kFontFamily =
    "'DejaVu Sans Mono','Cascadia Mono',Consolas,Menlo,'Liberation Mono',monospace";

// A palette colour as SVG text: "#a50" where every component is a doubled
// hex digit (as all of the VGA palette's are), else "#rrggbb".
std::string ColourText(int dos) {
  const Rgb& c = kVgaPalette[dos & 15];
  char buf[8];
  if (c.r % 17 == 0 && c.g % 17 == 0 && c.b % 17 == 0) {
    std::snprintf(buf, sizeof buf, "#%x%x%x", c.r / 17, c.g / 17, c.b / 17);
  } else {
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  }
  return buf;
}

// Cells that show no glyph (space, NUL, the no-break space, and a code the
// chosen page has no glyph for).
bool IsBlank(const Screen& s, int row, int col) {
  return s.ShownCodePoint(s.At(row, col)) == U' ';
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += ch;
    }
  }
}

// A rectangle of cells of one background colour, 0-based.
struct Block {
  int col, row, width, height, colour;
};

// The background colour that covers the most cells (the lowest on a tie):
// it becomes the picture's ground and needs no rectangles of its own.
int GroundColour(const Screen& s) {
  std::array<int, 8> count{};
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) ++count[s.At(r, c).attr.bg & 7];
  int best = 0;
  for (int i = 1; i < 8; ++i)
    if (count[i] > count[best]) best = i;
  return best;
}

// Runs of one background colour on each row, apart from the ground; a run
// the same as one on the row above makes that rectangle a row taller.
std::vector<Block> BackgroundBlocks(const Screen& s, int ground) {
  std::vector<Block> blocks;
  std::vector<std::size_t> open;  // blocks that reach the row above
  for (int r = 1; r <= kRows; ++r) {
    std::vector<std::size_t> still_open;
    for (int c = 1; c <= kCols;) {
      const int colour = s.At(r, c).attr.bg & 7;
      int end = c;
      while (end < kCols && (s.At(r, end + 1).attr.bg & 7) == colour) ++end;
      if (colour != ground) {
        const Block run{c - 1, r - 1, end - c + 1, 1, colour};
        bool extended = false;
        for (std::size_t i : open) {
          Block& b = blocks[i];
          if (b.col == run.col && b.width == run.width && b.colour == run.colour) {
            ++b.height;
            still_open.push_back(i);
            extended = true;
            break;
          }
        }
        if (!extended) {
          still_open.push_back(blocks.size());
          blocks.push_back(run);
        }
      }
      c = end + 1;
    }
    open = std::move(still_open);
  }
  return blocks;
}

// A run of glyphs of one foreground colour on a row, 0-based; single blank
// cells between its glyphs belong to it.
struct TextRun {
  int col, row, length, colour;
  std::string text;
};

std::vector<TextRun> TextRuns(const Screen& s) {
  std::vector<TextRun> runs;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols;) {
      const Cell& first = s.At(r, c);
      if (IsBlank(s, r, c)) {
        ++c;
        continue;
      }
      TextRun run{c - 1, r - 1, 0, first.attr.fg & 15, ""};
      int end = c;  // the run's last glyph
      for (;;) {
        if (end + 1 <= kCols && !IsBlank(s, r, end + 1) &&
            (s.At(r, end + 1).attr.fg & 15) == run.colour) {
          ++end;
        } else if (end + 2 <= kCols && IsBlank(s, r, end + 1) && !IsBlank(s, r, end + 2) &&
                   (s.At(r, end + 2).attr.fg & 15) == run.colour) {
          end += 2;
        } else {
          break;
        }
      }
      for (int k = c; k <= end; ++k) AppendUtf8(run.text, s.ShownCodePoint(s.At(r, k)));
      run.length = end - c + 1;
      runs.push_back(std::move(run));
      c = end + 1;
    }
  }
  return runs;
}

// Appends the items grouped by colour, each group's colour written once;
// write appends one item.
template <typename Item, typename Write>
void AppendByColour(std::string& out, const std::vector<Item>& items, int colours, Write write) {
  for (int colour = 0; colour < colours; ++colour) {
    bool any = false;
    for (const Item& item : items) {
      if (item.colour != colour) continue;
      if (!any) out += "<g fill=\"" + ColourText(colour) + "\">\n";
      any = true;
      write(item);
    }
    if (any) out += "</g>\n";
  }
}

}  // namespace

std::string ScreenSvg(const Screen& screen, std::string_view title) {
  std::string out;
  out.reserve(16384);
  const std::string w = std::to_string(kWidth);
  const std::string h = std::to_string(kHeight);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
         "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"";
  out += kFontFamily;
  out += "\" font-size=\"" + std::to_string(kFontSize) + "\">\n";
  if (!title.empty()) {
    out += "<title>";
    AppendEscaped(out, title);
    out += "</title>\n";
  }

  const int ground = GroundColour(screen);
  out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + ColourText(ground) + "\"/>\n";
  // The rectangles do not overlap, so their order does not matter.
  AppendByColour(out, BackgroundBlocks(screen, ground), 8, [&](const Block& b) {
    out += "<rect x=\"" + std::to_string(b.col * kPictureCellWidth) + "\" y=\"" +
           std::to_string(b.row * kPictureCellHeight) + "\" width=\"" +
           std::to_string(b.width * kPictureCellWidth) + "\" height=\"" +
           std::to_string(b.height * kPictureCellHeight) + "\"/>\n";
  });

  // Each run of two or more cells is stretched to exactly its cells, whatever
  // the advance of the font the viewer picks, so that columns line up.
  AppendByColour(out, TextRuns(screen), 16, [&](const TextRun& t) {
    out += "<text x=\"" + std::to_string(t.col * kPictureCellWidth) + "\" y=\"" +
           std::to_string(t.row * kPictureCellHeight + kBaseline) + "\"";
    if (t.length > 1) {
      out += " textLength=\"" + std::to_string(t.length * kPictureCellWidth) +
             "\" lengthAdjust=\"spacingAndGlyphs\"";
    }
    out += ">";
    AppendEscaped(out, t.text);
    out += "</text>\n";
  });

  if (screen.CursorVisible()) {
    const Cell& under = screen.At(screen.CursorRow(), screen.CursorCol());
    out += "<rect x=\"" + std::to_string((screen.CursorCol() - 1) * kPictureCellWidth) + "\" y=\"" +
           std::to_string((screen.CursorRow() - 1) * kPictureCellHeight + kCursorTop) +
           "\" width=\"" + std::to_string(kPictureCellWidth) + "\" height=\"" +
           std::to_string(kCursorHeight) + "\" fill=\"" + ColourText(under.attr.fg) + "\"/>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace codavert
