// The screen model: 25 rows by 80 columns of cells, each a code, the glyphs
// it is shown in and an attribute, the cursor, the current colours, and the
// rules by which text is written, lines end and rows 1..24 scroll. Plain
// data: no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/model/code_pages.h"

namespace codavert {

// The cursor's visibility, as Locate sets it.
inline constexpr bool kCursorShown = true;
inline constexpr bool kCursorHidden = false;

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// One cell's colours: foreground 0..15, blink, background 0..7.
struct Attr {
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool blink = false;
  friend bool operator==(const Attr&, const Attr&) = default;
};

// The codes PutText acts on instead of showing their glyphs: bell, tab,
// line feed, cursor home, clear screen, carriage return, and cursor right,
// left, up and down.
inline constexpr std::array<std::uint8_t, 10> kActedOnCodes = {7,  9,  10, 11, 12,
                                                               13, 28, 29, 30, 31};
constexpr bool ActsOnScreen(std::uint8_t code) {
  for (std::uint8_t c : kActedOnCodes) {
    if (c == code) return true;
  }
  return false;
}

// The character a code written with PutCodes stands for, as the screen
// shows it in page: its glyph's, or for a code the screen acts on the
// control character itself; none where the page has no glyph for the code.
// (A typed character is its code in the chosen page, so this is what was
// typed.)
std::optional<char32_t> ShownCharacter(std::uint8_t code, const PcPage& page);
// Codes typed on the screen as the UTF-8 text of the characters they stand
// for in page; U+FFFD for a code the page has no glyph for.
std::string ShownUtf8(std::string_view codes, const PcPage& page);

// The glyphs a cell's code is shown in. The program's frames, bars and
// texts are code page 437 whatever page is chosen (on several DOS pages some
// box-drawing codes are letters); only a cell that shows a code's own
// character shows it in the chosen PC page.
enum class Glyphs : std::uint8_t {
  kProgram,     // code page 437
  kChosenPage,  // the screen's PC page (SetPage)
  kListedPage,  // one of the listed pages (SetListedPages), by the cell's page
};

// One character cell: a code, the glyphs it is shown in, and its attribute;
// for Glyphs::kListedPage, which of the listed pages.
struct Cell {
  std::uint8_t code = ' ';
  Attr attr{};
  Glyphs glyphs = Glyphs::kProgram;
  std::uint8_t page = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// What each code shows as in a page of the row below: a code point, a space
// where the page has nothing to show.
using ShownPage = std::array<char32_t, 256>;

// CP437 text as cells of the program's glyphs, in the default attribute.
std::vector<Cell> ProgramCells(std::string_view cp437);

// The 25x80 screen, the cursor and the current colours.
class Screen {
 public:
  Screen();

  // Sets the colours of later writes; an omitted one keeps its value.
  // A foreground of 16..31 is colour (fg - 16) blinking.
  void SetColor(std::optional<int> fg, std::optional<int> bg = std::nullopt);
  // Moves the cursor; omitted coordinates and visibility keep their values.
  void Locate(std::optional<int> row, std::optional<int> col = std::nullopt,
              std::optional<bool> visible = std::nullopt);
  // Every cell becomes a space in the current colours; cursor to 1,1.
  void ClearScreen();
  // Writes CP437 text from the cursor, acting on the ten control codes.
  void PutText(std::string_view text);
  // PutText, then a line end (unless the text just wrapped past column 80).
  void PutLine(std::string_view text);
  // Writes codes that stand for their own characters, as PutText does, in
  // cells that show them in the chosen PC page.
  void PutCodes(std::string_view codes);
  // Writes codes as their glyphs in the chosen PC page, none acted on: the
  // characters typed as themselves (◙ is a glyph there, not a line feed).
  void PutGlyphs(std::string_view codes);
  // The PC page that kChosenPage cells show their codes in (page 437 until
  // set); the page must outlive the screen and its copies.
  void SetPage(const PcPage& page);
  const PcPage& Page() const { return *page_; }
  // The pages kListedPage cells show codes in, for a character neither the
  // chosen page nor code page 437 has: the row below's --pages and the file
  // screen's EBCDIC pane. Shared so that copies of the screen cost nothing;
  // none: no such page.
  void SetListedPages(std::shared_ptr<const std::vector<ShownPage>> pages);
  const std::shared_ptr<const std::vector<ShownPage>>& Listed() const { return listed_; }
  // The code point a cell shows: its code's glyph in code page 437, in the
  // chosen page or in its listed page; a space where the code has no glyph
  // (code 0, a code the page leaves undefined or gives to a C1 control) and
  // for the no-break space.
  char32_t ShownCodePoint(const Cell& cell) const;
  // Sets one cell directly; the cursor does not move.
  void SetCell(int row, int col, std::uint8_t code, Attr attr, Glyphs glyphs = Glyphs::kProgram);
  // The same with a whole cell, a listed page's too.
  void SetCell(int row, int col, const Cell& cell);
  // The row below the screen: shown only where the terminal has more rows
  // than the screen, in the terminal's own colours (the cells' attributes
  // are not used), each code as its glyph (none acted on); at most kCols
  // cells are kept. None leaves it blank, and ClearScreen blanks it.
  void SetRowBelow(std::vector<Cell> cells);
  // The row below as CP437 text in the program's glyphs.
  void SetRowBelow(std::string_view cp437);
  const std::vector<Cell>& RowBelow() const { return below_; }

  // The cell at row 1..25, column 1..80.
  const Cell& At(int row, int col) const { return cells_[row - 1][col - 1]; }
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  bool CursorVisible() const { return visible_; }
  // The attribute later writes get.
  Attr CurrentAttr() const { return attr_; }
  // Number of BEL codes written since the last call (the console rings them).
  int TakeBells();
  // Counts every change, so a renderer can tell whether anything happened.
  std::uint64_t Generation() const { return generation_; }
  // The generation the cell at row, column was last written in (0: never):
  // above a Generation() read earlier when the cell was written since, even
  // with what it held.
  std::uint64_t WrittenIn(int row, int col) const { return written_[row - 1][col - 1]; }
  // Number of times rows 1..24 have scrolled (renderers follow it).
  std::uint64_t Scrolls() const { return scrolls_; }

 private:
  void LineEnd();
  void ScrollUp();
  void PutChar(std::uint8_t code);
  // Writes a code's glyph at the cursor and moves the cursor on.
  void PutGlyph(std::uint8_t code);
  // Fills a row with blanks in the current colours.
  void BlankRow(int index);

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  // Each cell's WrittenIn; a write counts in the generation it ends.
  std::array<std::array<std::uint64_t, kCols>, kRows> written_{};
  std::vector<Cell> below_;
  const PcPage* page_ = &PcPage::Default();
  std::shared_ptr<const std::vector<ShownPage>> listed_;
  // The glyphs PutChar writes its cells in.
  Glyphs glyphs_ = Glyphs::kProgram;
  int row_ = 1;
  int col_ = 1;
  bool visible_ = false;
  Attr attr_{};
  // The last character went into column 80 of row 24 or 25: the next
  // character or line end scrolls first.
  bool pending_wrap_ = false;
  // The last character went into column 80 of rows 1..23 and the cursor moved
  // down already: a line end right after it does not move again.
  bool just_wrapped_ = false;
  int bells_ = 0;
  std::uint64_t generation_ = 0;
  std::uint64_t scrolls_ = 0;
};

}  // namespace codavert
