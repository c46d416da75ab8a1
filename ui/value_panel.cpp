// Value panel and command letters.
#include "ui/value_panel.h"

#include "ui/draw.h"

namespace codavert {

void ShowValuePanel(Console& con, const State& st) {
  con.Locate(20, 1, false);
  for (int v = 1; v <= 7; ++v) {
    Write(con, kFrameColors, "║");
    Write(con, kBarColors, " ");
    UseColors(con, kFieldColors);
    con.PutText(st.ViewText(st.current_code, static_cast<View>(v)));
    Write(con, kBarColors, "▄ ");
  }
  Write(con, kFrameColors, "║");
}

std::optional<MenuCommand> CommandOfKey(std::string_view key) {
  for (const CommandLetter& l : kCommandLetters) {
    if (key::IsLetter(key, l.letter)) return l.command;
  }
  return std::nullopt;
}

void PaintCommandLetters(Console& con) {
  for (const auto& l : kCommandLetters) {
    con.Locate(l.row, l.col);
    con.PutText(std::string_view(&l.letter, 1));
  }
}

}  // namespace codavert
