// Reading a value given on the command line: which of the 256 codes it
// names. Values in a view are searched the way the main screen's entry
// fields search them, through the same tables, so that a query and the
// screen find the same code.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/state.h"

namespace codavert {

// The code (0..255) a value names; none when it names no code.
//
//   65, 065      decimal, as the decimal field takes it (065 finds nothing)
//   0x41, 41h    hex (0FFh: the assembler's leading zero is dropped)
//   0b1000001    binary
//   0o101        octal, one to three digits
//   e:C1         EBCDIC
//   c:5, é       a character (UTF-8); c: for one that could be read otherwise
//   ESC, m:SP    a mnemonic, any case
//   ^[           a control key
//   U+263A       the code whose glyph the code point is
//
// Prefixes and hex digits may be in either case.
std::optional<int> FindQueryCode(const State& st, std::string_view value);

// The code of a UTF-8 character in a PC page, as the keyboard gives it; none
// when the text is not exactly one well-formed character or the page lacks
// it. The characters, the code points and the EBCDIC values of
// FindQueryCode are those of the state's pages.
std::optional<int> CharacterCode(std::string_view character,
                                 const PcPage& page = PcPage::Default());

// The characters of a UTF-8 text, each as its bytes; a byte that starts no
// well-formed character stands alone.
std::vector<std::string> SplitCharacters(std::string_view text);

}  // namespace codavert
