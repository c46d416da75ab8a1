// The command shell: the program's own prompt for operating-system commands.
#pragma once

#include "console/console.h"
#include "ui/session.h"

namespace codavert {

// R: clears the screen and runs command lines typed at the prompt until EXIT
// or exit, then makes the starting directory current again.
void CommandShell(Console& con, Session& s);

}  // namespace codavert
