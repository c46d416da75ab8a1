// The reference screens: the mnemonic definitions read from ascii.mne and
// the six help pages, both drawn in the full frame.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "console/console.h"
#include "ui/draw.h"
#include "ui/session.h"

namespace codavert {

// The definition screen of F: the mnemonic of the current code or one picked
// from the list, looked up in ascii.mne; returns on Esc (or 0 while picking).
void ShowMnemonicDefinition(Console& con, Session& s);

// The six help pages of L, turned with N and P; returns on Esc.
void ShowHelpScreens(Console& con, Session& s);
// The help key line on row 1 and a blank inside of the frame.
void DrawHelpPageTop(Console& con);

// The pieces of the six help pages, in the order they are written.
extern const std::array<std::span<const Piece>, 6> kHelpPages;
// The page that tells of V, in its blank rows, when a file is given.
inline constexpr int kFileHelpPage = 5;
extern const std::span<const Piece> kFileHelp;

}  // namespace codavert
