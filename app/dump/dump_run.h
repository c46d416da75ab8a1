// A dump run: its look made from the request (the panes' glyphs in the
// output's code set, the colours from the renderer), the bytes read in
// windows and written as lines as they come.
#pragma once

#include <functional>
#include <string_view>

#include "app/dump/dump_lines.h"
#include "app/dump/dump_request.h"
#include "console/base/file_streams.h"

namespace codavert {

// The look of the request's dump; in colour when colored (the text format
// only). Throws std::runtime_error when iconv lacks a page or the code set.
DumpLook LookOf(const DumpRequest& r, bool colored);

// Whether the dump is in colour: --color, else (auto) standard output a
// terminal and NO_COLOR unset or empty.
bool WantsColor(ColorWhen when, bool stdout_is_terminal, std::string_view no_color);

// Dumps in's bytes from the request's skip, for its length, through write;
// complain takes a line for standard error. Returns the exit status: 0; 1
// after a failed write (which the caller reports: it knows why), or after
// a read error, once the lines of what was read have gone out, with a line
// naming the file and the offset.
int RunDump(const DumpRequest& r, ByteInput& in, const DumpLook& look,
            std::function<bool(std::string_view)> write,
            const std::function<void(std::string_view)>& complain);

}  // namespace codavert
