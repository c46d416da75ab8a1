// The file screen of --open: a file's bytes 16 to a row, in hex and as the
// text of the chosen pages, with a cursor on one byte; Enter makes that byte
// the current code, V on the main screen comes back to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/session.h"
#include "console/console.h"

namespace codavert {

// Shows the file of st.file over the main screen, opening it first when it
// is not open, and runs its keys until Esc (the main screen again) or Enter
// (the byte under the cursor becomes the current code). A file that cannot
// be opened or read raises its ConsoleError with the file flag kShownFile.
void ShowFileScreen(Console& con, Session& s);

// The bytes a search text stands for: the text's own codes, or after "x:"
// the bytes written in hex (pairs of digits, spaces and colons between
// allowed); none when the hex is not whole bytes or the text is empty.
std::optional<std::string> SoughtBytes(std::string_view typed);

// The error box's message for an error of the shown file: what the error
// means and the file's name, cut to fit the box (code page 437).
std::string ShownFileMessage(int number, std::string_view name);

}  // namespace codavert
