// The check emulator: libvterm at 25 x 80, compared cell by cell.
#include "bench/emulated_screen.h"

#include <vterm.h>

#include <stdexcept>
#include <string>

#include "console/base/utf8.h"
#include "console/model/cp437.h"
#include "console/model/screen_text.h"
#include "tests/support/terminal_harness.h"

namespace codavert::bench {

namespace {

// The palette index of an emulator colour; -1 for the default colours and
// direct colours.
int IndexOf(const VTermColor& c) {
  // The default flags are tested first: libvterm keeps them beside the colour's type, so a default
  // colour may carry an index too.
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1;
}

// True for the glyphs that show nothing.
bool Blank(std::string_view g) {
  // An erased cell comes back with no characters, so it has to count the same as a written space.
  return g.empty() || g == " " || g == "\u00A0";
}

}  // namespace

EmulatedScreen::EmulatedScreen() : vt_(vterm_new(kRows, kCols)) {
  if (vt_ == nullptr) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(vt_, 1);
  // The screen belongs to vt_ and is freed with it, so the destructor frees vt_ alone.
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
}

EmulatedScreen::~EmulatedScreen() {
  vterm_free(vt_);
}

// Each call continues from the state the earlier bytes left, so the order of the calls matters.
void EmulatedScreen::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

// 0 means the screens match; the highest count is 25 x 80 = 2000.
int EmulatedScreen::DifferingCells(const Screen& expected) const {
  int count = 0;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const Cell& want = expected.At(r, c);
      VTermScreenCell got{};
      // Screen counts from 1 and libvterm from 0: cell (25, 80) is read at {24, 79}.
      vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &got);
      std::string glyph;
      for (std::uint32_t ch : got.chars) {
        // A 0 ends the cell's characters; 0xFFFFFFFF marks the second half of a wide character,
        // which adds no glyph.
        if (ch == 0 || ch == 0xFFFFFFFFu) break;
        AppendUtf8(glyph, static_cast<char32_t>(ch));
      }
      const std::string want_glyph = CellGlyph(expected, want);
      const bool bg_same =
          IndexOf(got.bg) == e2e::ExpectedBg(want.attr.bg, e2e::Palette::kAnsi16).index;
      bool same;
      // A blank shows neither foreground nor blinking, so a difference in those is not counted.
      if (Blank(want_glyph)) {
        same = Blank(glyph) && bg_same;
      } else {
        same = glyph == want_glyph && bg_same &&
               IndexOf(got.fg) == e2e::ExpectedFg(want.attr.fg, e2e::Palette::kAnsi16).index &&
               (got.attrs.blink != 0) == want.attr.blink;
      }
      if (!same) ++count;
    }
  }
  return count;
}

}  // namespace codavert::bench
