// The value panel.
#include "ui/value_panel.h"

#include "ui/draw.h"
#include "ui/unicode_line.h"

namespace codavert {

void ShowValuePanel(Console& con, const Session& s) {
  con.Locate(kValuePanelRow, 1, kCursorHidden);
  for (int v = 1; v <= 7; ++v) {
    Write(con, kFrameColors, "║");
    Write(con, kBarColors, " ");
    // PutCodes and PutText take no colors, so the field's are set beforehand.
    UseColors(con, kFieldColors);
    const View view = static_cast<View>(v);
    // The character view is the code's own character, in the chosen page.
    if (view == View::kCharacter) {
      con.PutCodes(s.codes.ViewText(s.current_code, view));
    } else {
      con.PutText(s.codes.ViewText(s.current_code, view));
    }
    Write(con, kBarColors, "▄ ");
  }
  Write(con, kFrameColors, "║");
  // Rows count from 1, codes from 0: row 1 is code 0 and row 256 is code 255, which still fits the
  // byte.
  const auto code = static_cast<std::uint8_t>(s.current_code - 1);
  if (s.row_below.Empty()) {
    con.screen().SetRowBelow(UnicodeLine(*s.codes.pages().pc, code));
  } else {
    // A glyph cell from PagesLine holds just the code and an index into this list, so both must
    // come from the same row_below.
    con.screen().SetListedPages(s.row_below.shown);
    con.screen().SetRowBelow(PagesLine(s.row_below, code));
  }
}

}  // namespace codavert
