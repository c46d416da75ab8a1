// The console's error.
#include "console/base/error.h"

#include <string>

namespace codavert {

ConsoleError::ConsoleError(int number)
    : std::runtime_error("error " + std::to_string(number)), number_(number) {}

}  // namespace codavert
