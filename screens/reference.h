// The reference screens: the mnemonic definitions read from ascii.mne and
// the six help pages, both in the shared reference frame.
#pragma once

#include <string_view>

#include "console/console.h"
#include "core/state.h"

namespace codavert {

void ShowMnemonicDefinition(Console& con, State& st);
void ShowHelpScreens(Console& con, State& st);

}  // namespace codavert
