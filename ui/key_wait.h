// The key waits: every loop that waits for the user waits through one of
// these, leaving the key in the state's last key.
#pragma once

#include "codes/state.h"
#include "console/console.h"

namespace codavert {

// Reads keys until one comes, leaving it in the last key.
void WaitForKey(Console& con, State& st);
// Reads keys until Esc comes; every other key does nothing.
void WaitForEsc(Console& con, State& st);
// The main loop's wait: reads keys until one comes, rewriting the clock
// line's time and date on every pass.
void ClockKeyWait(Console& con, State& st);

}  // namespace codavert
