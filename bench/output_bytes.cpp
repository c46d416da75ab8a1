// CODAVERT's renderer and the naive full repaint over a sequence of screens.
#include "bench/output_bytes.h"

#include "console/model/cp437.h"
#include "tests/support/terminal_harness.h"

namespace codavert::bench {

namespace {

// The SGR code of a DOS foreground in sixteen ANSI colours.
int ForegroundCode(int dos) {
  const int ansi = e2e::ExpectedFg(dos, e2e::Palette::kAnsi16).index;
  return ansi < 8 ? 30 + ansi : 90 + ansi - 8;
}

// The SGR code of a DOS background.
int BackgroundCode(int dos) {
  return 40 + e2e::ExpectedBg(dos, e2e::Palette::kAnsi16).index;
}

// A glyph the terminal shows as it is (control characters as spaces).
std::string_view ShownGlyph(std::uint8_t code) {
  std::string_view g = GlyphUtf8(code);
  if (g.empty() || static_cast<unsigned char>(g[0]) < 0x20 || g[0] == 0x7F) return " ";
  return g;
}

// The naive repaint of one screen.
std::string NaiveRepaint(const Screen& s) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += "\x1b[" + std::to_string(r) + ";1H";
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = s.At(r, c);
      out += "\x1b[0;" + std::to_string(ForegroundCode(cell.attr.fg)) + ";" +
             std::to_string(BackgroundCode(cell.attr.bg)) + (cell.attr.blink ? ";5m" : "m");
      out += ShownGlyph(cell.code);
    }
  }
  if (s.CursorVisible()) {
    out += "\x1b[" + std::to_string(s.CursorRow()) + ";" + std::to_string(s.CursorCol()) +
           "H\x1b[?25h";
  } else {
    out += "\x1b[?25l";
  }
  return out;
}

}  // namespace

std::vector<std::string> RendererOutput(const std::vector<SessionStep>& steps, RenderCaps caps) {
  Renderer renderer(caps);
  std::vector<std::string> out;
  for (const SessionStep& step : steps) out.push_back(renderer.Update(step.screen));
  return out;
}

std::vector<std::string> NaiveOutput(const std::vector<SessionStep>& steps) {
  std::vector<std::string> out;
  for (const SessionStep& step : steps) out.push_back(NaiveRepaint(step.screen));
  return out;
}

}  // namespace codavert::bench
