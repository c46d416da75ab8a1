// The clock line on row 11 of the main screen: the time in 12-hour form and
// the date, drawn with the frame.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "ui/session.h"

namespace codavert {

// Where the clock line's two fields stand: the time and the date, each of
// 8 columns, on row 11 of the main screen.
inline constexpr int kClockRow = 11;
inline constexpr int kTimeCol = 20;
inline constexpr int kDateCol = 50;

// Sets the hour text from a ClockTime reading (HH:MM:SS) by the hour table;
// a reading whose hour is in no row leaves it as it was.
void SetHourText(Session& s, std::string_view clock_time);
// The 8-character time text ("12:30 am") from the hour text and the minutes
// of a ClockTime reading; changes nothing.
std::string TimeText(const Session& s, std::string_view clock_time);
// Reads the clock once, sets the hour text from it and gives the time text
// of that reading, so the hour and the minutes always come from one moment.
std::string ReadTimeText(Console& con, Session& s);
// The 8-character date text (MM/DD/YY).
std::string DateText(Console& con);
// Draws row 11 from column 20 to 61: time, rules and date.
void ClockFrame(Console& con, Session& s);
// Rewrites the clock line's time and date fields where they changed (or
// something else was written over them); the cursor ends at the start of
// the row below, where the date's line end leaves it.
void RewriteClockTimes(Console& con, Session& s);

}  // namespace codavert
