// The sixteen colours of the screen model by name, their numbers in the
// ANSI colour set (which orders them differently) and the SGR parameters
// made of them, and their red, green and blue as the VGA text mode shows them: the one palette that
// the terminal's direct colours and the pictures of the screen both draw from.
#pragma once

#include <array>
#include <cstdint>

namespace codavert {

// The colour numbers of the model: 0..15 for a foreground, 0..7 for a
// background.
namespace color {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
}  // namespace color

// ANSI colour number of each colour 0..7 (ANSI swaps blue and red, and cyan
// and brown); a bright colour 8..15 is its dark one's number in the bright
// range.
inline constexpr std::array<int, 8> kAnsiOfDos = {0, 4, 2, 6, 1, 5, 3, 7};

// The SGR parameter that sets a colour: a foreground 0..15 in the sixteen
// ANSI colours (30..37, the bright ones 90..97) or in eight (30..37, where
// the bright ones are shown bold), a background 0..7 (40..47). The renderer
// and the ANSI text of a screen both take their colours from here.
constexpr int SgrForeground16(int fg) {
  return ((fg & 15) >= 8 ? 90 : 30) + kAnsiOfDos[fg & 7];
}
constexpr int SgrForeground8(int fg) {
  return 30 + kAnsiOfDos[fg & 7];
}
constexpr int SgrBackground(int bg) {
  return 40 + kAnsiOfDos[bg & 7];
}

// One colour's red, green and blue, 0..255 each.
struct Rgb {
  std::uint8_t r, g, b;
};

// The standard VGA text-mode palette, indexed by DOS colour 0..15 (the
// backgrounds use the first eight).
inline constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

}  // namespace codavert
