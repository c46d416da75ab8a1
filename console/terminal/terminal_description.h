// The terminal's description: what the renderer may use of it, as the
// terminfo reader finds it. Plain data.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

namespace codavert {

// How colours reach the terminal.
enum class ColorMode {
  kAnsi8,      // eight colours; the bright foregrounds as bold
  kAnsi16,     // sixteen foreground colours
  kTrueColor,  // the VGA palette as RGB
  kNone,       // no colours at all; the bright foregrounds as bold
};

// What the renderer may use of the terminal.
struct RenderCaps {
  ColorMode color = ColorMode::kAnsi16;
  // Wrap every update in synchronized-update mode (private mode 2026).
  bool sync = true;
  // Follow the model's scrolling with a scroll region instead of repainting.
  bool scroll_region = true;
  // Move within a row by column number (CSI n G); without it, by row and
  // column.
  bool absolute_column = true;
  // The terminal erases with the current background (bce) and can erase a
  // run of characters (ech): runs of blanks go out as one erase.
  bool erase_blanks = false;
  // The terminal shows UTF-8. Without it every glyph is one byte: the
  // locale's own where its character set has the glyph, else from the
  // terminal's line-drawing set for the frames, blocks and shades it
  // covers, else an ASCII look-alike.
  bool utf8 = true;
  // Without UTF-8: the characters of the locale's single-byte set at bytes
  // 0x80..0xFF (U+0000 where a byte has none).
  std::array<char32_t, 128> high_characters{};
  // The line-drawing set: terminfo's acsc pairs, and the sequences that
  // enter it (smacs), leave it (rmacs) and make it available (enacs).
  std::string acsc{};
  std::string smacs{};
  std::string rmacs{};
  std::string enacs{};
  // The entry's own strings that put back modes another program may leave
  // set, by capability name (those of the renderer's kModeResets the entry
  // has).
  std::map<std::string, std::string, std::less<>> mode_resets{};
};

}  // namespace codavert
