// The program's key texts and the PC scan codes of the extended keys, as
// every keyboard hands them to the program.
#pragma once

#include <string>
#include <string_view>

namespace codavert {

// Key texts: one character, or code 0 followed by a PC scan code.
namespace key {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kBackspace = "\b";
inline constexpr std::string_view kTab = "\t";
// The two-character text of an extended key with the given scan code.
inline std::string Extended(int scan) {
  return std::string{'\0', static_cast<char>(static_cast<unsigned char>(scan))};
}
// Whether a key is the given upper-case letter in either case.
constexpr bool IsLetter(std::string_view key, char upper) {
  return key.size() == 1 && (key[0] == upper || key[0] == upper + ('a' - 'A'));
}
}  // namespace key

// PC scan codes of the extended keys.
namespace scan {
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
}  // namespace scan

}  // namespace codavert
