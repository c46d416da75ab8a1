// The locale's character set where the terminal console meets it: the CP437
// codes of a single-byte set's upper half, by which the key decoder reads
// the bytes typed, and a command line typed on the screen written in the
// set for the command interpreter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codavert {

// The CP437 codes of the bytes 0x80..0xFF of a single-byte codeset (0 for
// a byte whose character code page 437 lacks). Empty when the codeset has
// no characters there (ASCII, or a name iconv does not know): such bytes
// are then read as UTF-8, as a terminal most likely sends them.
std::vector<std::uint8_t> HighByteCodes(std::string_view codeset);

// CP437 text written in a codeset.
struct CodesetText {
  std::string text;
  // The first code whose character the codeset lacks; text is then empty.
  std::optional<std::uint8_t> missing;
};

// The characters CP437 text stands for on the screen (ShownCharacter) in
// the codeset: UTF-8, or the bytes of a single-byte set. A codeset without
// characters above ASCII gets UTF-8, as the key decoder reads it.
CodesetText InCodeset(std::string_view cp437, std::string_view codeset);

}  // namespace codavert
