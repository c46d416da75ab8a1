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
inline constexpr int kCtrl2 = 3;  // Ctrl+2, which types code 0
inline constexpr int kShiftTab = 15;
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
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlPgDn = 118;
inline constexpr int kCtrlHome = 119;
inline constexpr int kAlt1 = 120;  // Alt+1..Alt+9 are 120..128
inline constexpr int kAlt0 = 129;
inline constexpr int kCtrlPgUp = 132;
inline constexpr int kCtrlUp = 141;
inline constexpr int kCtrlDown = 145;
inline constexpr int kCtrlIns = 146;
inline constexpr int kCtrlDel = 147;

// Function key n (1..12), plain and with Shift, Ctrl or Alt: F1..F10 come in
// runs of ten from 59, 84, 94 and 104, F11 and F12 in pairs from 133.
constexpr int F(int n) {
  return n <= 10 ? kF1 - 1 + n : kF11 - 11 + n;
}
constexpr int ShiftF(int n) {
  return n <= 10 ? 83 + n : 124 + n;
}
constexpr int CtrlF(int n) {
  return n <= 10 ? 93 + n : 126 + n;
}
constexpr int AltF(int n) {
  return n <= 10 ? 103 + n : 128 + n;
}
static_assert(F(10) == 68 && F(11) == kF11 && F(12) == kF12);
static_assert(ShiftF(1) == 84 && ShiftF(10) == 93 && ShiftF(11) == 135 && ShiftF(12) == 136);
static_assert(CtrlF(1) == 94 && CtrlF(10) == 103 && CtrlF(11) == 137 && CtrlF(12) == 138);
static_assert(AltF(1) == 104 && AltF(10) == 113 && AltF(11) == 139 && AltF(12) == 140);
}  // namespace scan

}  // namespace codavert
