// Screen model: cell writes, control codes, line ends and scrolling.
#include "console/model/screen.h"

#include <algorithm>

#include "console/base/utf8.h"
#include "console/model/cp437.h"

namespace codavert {

// Keeps the cells, cursor and colours of the screen and applies written text to them. Text goes
// code by code through PutChar, which carries out the control codes and hands the rest to
// PutGlyph; both use LineEnd, which scrolls at the bottom. Two flags carry a wrap at column 80
// over to the next code. Cells written by text are stamped with the generation after the current
// one, so the public method that wrote them must raise the counter before it returns.
std::optional<char32_t> ShownCharacter(std::uint8_t code, const PcPage& page) {
  if (ActsOnScreen(code)) return char32_t{code};
  return page.Glyph(code);
}

std::string ShownUtf8(std::string_view codes, const PcPage& page) {
  std::string out;
  for (char ch : codes) {
    AppendUtf8(out, ShownCharacter(static_cast<std::uint8_t>(ch), page).value_or(U'\uFFFD'));
  }
  return out;
}

std::vector<Cell> ProgramCells(std::string_view cp437) {
  std::vector<Cell> cells;
  cells.reserve(cp437.size());
  for (char ch : cp437) cells.push_back(Cell{static_cast<std::uint8_t>(ch)});
  return cells;
}

Screen::Screen() = default;

void Screen::SetColor(std::optional<int> fg, std::optional<int> bg) {
  if (fg) {
    // 20 gives colour 4 blinking, 4 the same colour steady: setting a foreground always sets or
    // clears the blink too.
    int f = std::clamp(*fg, 0, 31);
    attr_.fg = static_cast<std::uint8_t>(f & 15);
    attr_.blink = f >= 16;
  }
  if (bg) attr_.bg = static_cast<std::uint8_t>(std::clamp(*bg, 0, 7));
}

void Screen::Locate(std::optional<int> row, std::optional<int> col, std::optional<bool> visible) {
  if (row) row_ = std::clamp(*row, 1, kRows);
  if (col) col_ = std::clamp(*col, 1, kCols);
  if (visible) visible_ = *visible;
  // A wrap left over from earlier text must not act at the new position, where it would scroll or
  // swallow a line end. This happens even if only the visibility is given.
  pending_wrap_ = false;
  just_wrapped_ = false;
  ++generation_;
}

void Screen::BlankRow(int index) {
  cells_[index].fill(Cell{' ', attr_});
  // index is 0-based. The stamp is one ahead, so the caller's path has to end in a raised
  // generation.
  written_[index].fill(generation_ + 1);
}

void Screen::ClearScreen() {
  for (int r = 0; r < kRows; ++r) BlankRow(r);
  below_.clear();
  row_ = 1;
  col_ = 1;
  pending_wrap_ = false;
  just_wrapped_ = false;
  ++generation_;
}

void Screen::SetRowBelow(std::vector<Cell> cells) {
  // Cut before the comparison, so that an overlong row whose kept part is already shown counts as
  // no change.
  if (cells.size() > static_cast<std::size_t>(kCols)) cells.resize(kCols);
  if (cells == below_) return;
  below_ = std::move(cells);
  ++generation_;
}

void Screen::SetRowBelow(std::string_view cp437) {
  SetRowBelow(ProgramCells(cp437.substr(0, kCols)));
}

void Screen::SetPage(const PcPage& page) {
  page_ = &page;
  // Cells can look different now though none was written: their WrittenIn stays, and only the
  // generation tells.
  ++generation_;
}

void Screen::SetListedPages(std::shared_ptr<const std::vector<ShownPage>> pages) {
  // Compares the pointers, not the contents: an equal list in another object counts as a change.
  if (pages == listed_) return;
  listed_ = std::move(pages);
  ++generation_;
}

char32_t Screen::ShownCodePoint(const Cell& cell) const {
  if (cell.glyphs == Glyphs::kListedPage) {
    if (!listed_ || cell.page >= listed_->size()) return U' ';
    return (*listed_)[cell.page][cell.code];
  }
  return (cell.glyphs == Glyphs::kProgram ? PcPage::Default() : *page_).ShownGlyph(cell.code);
}

void Screen::SetCell(int row, int col, std::uint8_t code, Attr attr, Glyphs glyphs) {
  SetCell(row, col, Cell{code, attr, glyphs});
}

void Screen::SetCell(int row, int col, const Cell& cell) {
  cells_[row - 1][col - 1] = cell;
  written_[row - 1][col - 1] = ++generation_;
}

int Screen::TakeBells() {
  int n = bells_;
  bells_ = 0;
  return n;
}

void Screen::ScrollUp() {
  // Rows 1..24 move up one row; row 25 lies outside the scrolling area.
  for (int r = 0; r < kRows - 2; ++r) {
    cells_[r] = cells_[r + 1];
    // The stamps move with their cells, so a moved row does not count as newly written; Scrolls
    // tells of the move.
    written_[r] = written_[r + 1];
  }
  BlankRow(kRows - 2);
  ++scrolls_;
}

void Screen::LineEnd() {
  // A line end on row 25 also scrolls rows 1..24, and the cursor goes up to row 24.
  if (row_ >= kRows - 1) {
    ScrollUp();
    row_ = kRows - 1;
  } else {
    ++row_;
  }
  col_ = 1;
}

void Screen::PutChar(std::uint8_t code) {
  if (!ActsOnScreen(code)) {
    PutGlyph(code);
    return;
  }
  // The cases are kActedOnCodes, each as it acts.
  switch (code) {
    case 7:  // bell
      ++bells_;
      return;
    case 9: {  // tab: spaces to the next stop of eight
      do {
        PutChar(' ');
      } while (!just_wrapped_ && !pending_wrap_ && (col_ - 1) % 8 != 0);
      return;
    }
    case 10:  // line feed
    case 13:  // carriage return
      // After exactly 80 characters the cursor is already on the next row, so the first line end
      // is used up here and leaves no blank row; a second one moves.
      if (just_wrapped_) {
        just_wrapped_ = false;
      } else {
        pending_wrap_ = false;
        LineEnd();
      }
      return;
    case 11:  // cursor home
      row_ = 1;
      col_ = 1;
      break;
    case 12:  // clear screen
      ClearScreen();
      break;
    case 28:  // cursor right
      col_ = std::min(col_ + 1, kCols);
      break;
    case 29:  // cursor left
      col_ = std::max(col_ - 1, 1);
      break;
    case 30:  // cursor up
      row_ = std::max(row_ - 1, 1);
      break;
    case 31:  // cursor down
      row_ = std::min(row_ + 1, kRows);
      break;
  }
  // Reached by the codes that place the cursor; the bell returns earlier and leaves a wrap as it
  // was.
  pending_wrap_ = false;
  just_wrapped_ = false;
}

void Screen::PutGlyph(std::uint8_t code) {
  if (pending_wrap_) {
    pending_wrap_ = false;
    LineEnd();
  }
  just_wrapped_ = false;
  cells_[row_ - 1][col_ - 1] = Cell{code, attr_, glyphs_};
  written_[row_ - 1][col_ - 1] = generation_ + 1;
  if (col_ < kCols) {
    ++col_;
  } else if (row_ < kRows - 1) {
    // A text that ends in column 80 leaves the cursor on the next row.
    ++row_;
    col_ = 1;
    just_wrapped_ = true;
  } else {
    // Rows 24 and 25 scroll only when something more is written.
    pending_wrap_ = true;
  }
}

void Screen::PutText(std::string_view text) {
  for (char ch : text) PutChar(static_cast<std::uint8_t>(ch));
  ++generation_;
}

void Screen::PutCodes(std::string_view codes) {
  glyphs_ = Glyphs::kChosenPage;
  PutText(codes);
  glyphs_ = Glyphs::kProgram;
}

void Screen::PutGlyphs(std::string_view codes) {
  glyphs_ = Glyphs::kChosenPage;
  for (char ch : codes) PutGlyph(static_cast<std::uint8_t>(ch));
  glyphs_ = Glyphs::kProgram;
  ++generation_;
}

void Screen::PutLine(std::string_view text) {
  PutText(text);
  PutChar('\n');
  // The line end may have scrolled and stamped a blank row after PutText raised the generation, so
  // it is raised again.
  ++generation_;
}

}  // namespace codavert
