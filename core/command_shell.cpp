// Command shell (not built yet).
#include "core/command_shell.h"

namespace codavert {

void CommandShell(Console&, State&) {}

}  // namespace codavert
