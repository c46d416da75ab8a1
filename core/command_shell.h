// The command shell: the program's own prompt for operating-system commands.
#pragma once

#include "console/console.h"
#include "core/state.h"

namespace codavert {

void CommandShell(Console& con, State& st);

}  // namespace codavert
