// What every part of the console and the program share, below them all:
// the program's error numbers and the error a failed operation throws.
#pragma once

#include <stdexcept>

namespace codavert {

// Error numbers the console raises.
namespace err {
inline constexpr int kNoInterpreter = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kPastEnd = 62;
}  // namespace err

// A failed console operation, carrying its error number.
class ConsoleError : public std::runtime_error {
 public:
  explicit ConsoleError(int number);
  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace codavert
