// Three ways of bringing a terminal from one screen of a sequence to the
// next, each giving the bytes it sends per screen: CODAVERT's renderer,
// ncurses given the same cells, and a naive repaint of every cell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bench/session_screens.h"
#include "console/terminal/renderer.h"

namespace codavert::bench {

// What the renderer sends for each screen, in order, from a fresh terminal.
std::vector<std::string> RendererOutput(const std::vector<SessionStep>& steps, RenderCaps caps);

// Every cell with its full colours, every time, in sixteen ANSI colours.
std::vector<std::string> NaiveOutput(const std::vector<SessionStep>& steps);

// What ncurses writes to a pseudo-terminal of type term for each screen when
// the cells are written with the wide-character calls and refreshed. Its
// start-up bytes (before the first screen) and closing bytes are not
// counted. Throws std::runtime_error when ncurses cannot be set up.
std::vector<std::string> NcursesOutput(const std::vector<SessionStep>& steps,
                                       std::string_view term);

}  // namespace codavert::bench
