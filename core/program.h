// The program's spine: start-up with the start screen and the loading of the
// code table, the main loop and its command dispatch, Next and Previous, and
// the exit screen.
#pragma once

#include <optional>

#include "console/console.h"
#include "ui/session.h"

namespace codavert {

// Runs the program from the start screen to the exit screen. Returns the
// number of the error that ended it while the value file was read, nothing
// when the user quit.
std::optional<int> RunProgram(Console& con, Session& s);
// The same, in a session of its own showing the codes on the pages.
std::optional<int> RunProgram(Console& con, const Pages& pages);

// Draws the start screen (everything but the progress box).
void DrawStartScreen(Console& con);
// Draws the progress box of the start screen, its count left blank; the
// colours end as those of the count.
void DrawProgressBox(Console& con);
// The main loop; returns after the exit screen has been drawn.
void MainLoop(Console& con, Session& s);
// Clears the screen to black and leaves the program's name and version on it.
void ExitScreen(Console& con);
// Next and Previous: the current code with wrap-around, then the value panel.
void NextCode(Console& con, Session& s);
void PreviousCode(Console& con, Session& s);

}  // namespace codavert
