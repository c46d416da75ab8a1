// The standard abbreviations of the 32 control codes 0..31, as the charts
// show them.
#pragma once

#include <array>
#include <string_view>

namespace codavert {

// Name of control code c, for c = 0..31.
inline constexpr std::array<std::string_view, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};

}  // namespace codavert
