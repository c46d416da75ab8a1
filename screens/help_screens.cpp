// The help screens: six pages drawn from their tables inside the reference
// frame, turned with N and P (wrapping at both ends), left with Esc.
#include <string>

#include "screens/full_frame.h"
#include "screens/reference.h"
#include "ui/draw.h"
#include "ui/key_wait.h"

namespace codavert {

namespace {

constexpr int kPageCount = 6;
constexpr Colors kPageNumberColors{color::kYellow, color::kCyan};

// Draws one page (1..6); page 1 draws the frame again as well. With a file
// given, page 5 tells of V too.
void DrawHelpPage(Console& con, const Session& s, int page) {
  DrawHelpPageTop(con);
  if (page == 1) {
    DrawFullFrame(con, "[ Help Screens ]", 28, kPageColors);
    UseColors(con, kPageHeadingColors);
    BlankFrameInside(con, 24);
  }
  DrawPieces(con, kHelpPages[static_cast<std::size_t>(page - 1)]);
  if (page == kFileHelpPage && s.file.Given()) DrawPieces(con, kFileHelp);
  WriteAt(con, 3, 65, kPageNumberColors, "Page " + std::to_string(page) + " of 6");
}

}  // namespace

// Row 1 with ESC, N and P, and the inside of the frame blanked.
void DrawHelpPageTop(Console& con) {
  DrawKeyLine(con, kLetterColors, {kEscToMenu, {"N", "ext"}, {"P", "revious"}});
  con.PutLine("");
  UseColors(con, kPageHeadingColors);
  BlankFrameInside(con, 24);
  con.SetColor(kPageHeadingColors.fg);
}

// The mouse on the help pages: the key line's choices, and the wheel turns
// the pages.
constexpr MouseMap kHelpMouse{.top_bar = true, .wheel_up = "P", .wheel_down = "N"};

// Page 1, then the page keys until Esc.
void ShowHelpScreens(Console& con, Session& s) {
  int page = 1;
  for (;;) {
    DrawHelpPage(con, s, page);
    for (;;) {
      const std::string key = WaitForKey(con, s, kHelpMouse);
      if (key == key::kEsc) return;
      if (key::IsLetter(key, 'N')) {
        page = page % kPageCount + 1;
        break;
      }
      if (key::IsLetter(key, 'P')) {
        page = page == 1 ? kPageCount : page - 1;
        break;
      }
    }
  }
}

}  // namespace codavert
