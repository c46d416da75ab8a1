// A text quoted for the shell.
#include "console/shell/shell_quote.h"

namespace codavert {

std::string ShellQuoted(std::string_view text) {
  std::string out = "'";
  for (char ch : text) {
    if (ch == '\'') {
      out += "'\\''";
    } else {
      out += ch;
    }
  }
  out += '\'';
  return out;
}

}  // namespace codavert
