// The console's error.
#include "console/base/error.h"

#include <string>

namespace codavert {

// what() gives only the number, such as "error 53"; the words for it come separately from
// ErrorMeaning.
ConsoleError::ConsoleError(int number)
    : std::runtime_error("error " + std::to_string(number)), number_(number) {}

namespace {

struct Meaning {
  int number;
  std::string_view words;
};

// Holds one row for each constant in err; a number added there without a row here gets "" from
// ErrorMeaning.
constexpr Meaning kMeanings[] = {
    {err::kNoInterpreter, "the command interpreter cannot be started"},
    {err::kOutOfMemory, "out of memory"},
    {err::kDeviceTimeout, "device timeout"},
    {err::kDeviceFault, "device fault"},
    {err::kOutOfPaper, "out of paper"},
    {err::kFileNotFound, "file not found"},
    {err::kDeviceIo, "device I/O error"},
    {err::kPastEnd, "input past end of file"},
    {err::kPermissionDenied, "permission denied"},
    {err::kPathAccess, "path/file access error"},
};

}  // namespace

std::string_view ErrorMeaning(int number) {
  for (const Meaning& m : kMeanings) {
    // The view points at a string literal, so it stays valid for the whole run.
    if (m.number == number) return m.words;
  }
  return "";
}

}  // namespace codavert
