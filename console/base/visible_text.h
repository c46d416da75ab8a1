// Text from outside the program (the environment, a file, a command) shown
// on standard error in a form a terminal cannot take for commands: control
// bytes become escapes, so a hostile value can neither move the cursor nor
// set the window's title nor hide part of the message.
#pragma once

#include <string>
#include <string_view>

namespace codavert {

// What the reader's terminal shows of bytes 128..255.
enum class VisibleCharset {
  kAscii,  // nothing but printable ASCII is passed through
  kUtf8,   // well-formed UTF-8 characters pass too, C1 controls excepted
};

// The text with every byte that is not shown as itself written as an escape:
// \a \b \t \n \v \f \r \e for those controls, \xHH for the other controls,
// DEL and the bytes the charset does not pass, and then \\ for the backslash,
// so that the escapes read back. A text with no such byte is returned as it
// is, backslashes and all: it holds no escape to tell apart.
std::string VisibleText(std::string_view text, VisibleCharset charset = VisibleCharset::kAscii);

}  // namespace codavert
