// What every part of the console and the program share, below them all:
// the program's error numbers and the error a failed operation throws.
#pragma once

#include <stdexcept>
#include <string_view>

namespace codavert {

// Error numbers the console raises.
namespace err {
inline constexpr int kNoInterpreter = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kPastEnd = 62;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathAccess = 75;
}  // namespace err

// What an error number means, in a few words ("file not found"), for
// reports outside the screen; "" for a number the console does not raise.
std::string_view ErrorMeaning(int number);

// A failed console operation, carrying its error number.
class ConsoleError : public std::runtime_error {
 public:
  explicit ConsoleError(int number);
  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace codavert
