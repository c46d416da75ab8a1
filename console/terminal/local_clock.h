// The machine's local time, as the console's clock part.
#pragma once

#include <string>

#include "console/console.h"

namespace codavert {

class LocalClock final : public WallClock {
 public:
  std::string Time() override;
  std::string Date() override;
};

}  // namespace codavert
