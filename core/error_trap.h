// The error trap: the red error box with its tones, the error number and its
// message, and the choice between ending the program and starting the main
// loop again.
#pragma once

#include <string_view>

#include "console/console.h"
#include "ui/session.h"

namespace codavert {

// What follows the error box.
enum class AfterError { kExit, kMainLoop };

// The message shown for an error number while the given file was read.
std::string_view ErrorMessage(int number, FileFlag flag);

// Shows the error box for the error, waits for a key, and tells where the
// program goes next. On the way back to the main loop any open file is
// closed and the file flag cleared.
AfterError ErrorTrap(Console& con, Session& s, int number);

}  // namespace codavert
