// A text quoted for a POSIX shell (and for zsh and fish, which read single
// quotes the same way): between single quotes, each quote written as '\''.
#pragma once

#include <string>
#include <string_view>

namespace codavert {

std::string ShellQuoted(std::string_view text);

}  // namespace codavert
