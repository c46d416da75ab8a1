// The clock line on row 11 of the main screen: the time in 12-hour form and
// the date, drawn with the frame.
#pragma once

#include <string>

#include "codes/state.h"
#include "console/console.h"

namespace codavert {

// Sets the hour text from the time of day.
void HourText(Console& con, State& st);
// The 8-character time text ("12:30 am") from the hour text and the clock.
std::string TimeText(Console& con, State& st);
// The 8-character date text (MM/DD/YY).
std::string DateText(Console& con);
// Draws row 11 from column 20 to 61: time, rules and date.
void ClockFrame(Console& con, State& st);

}  // namespace codavert
