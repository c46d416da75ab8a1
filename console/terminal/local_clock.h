// The machine's local time, as the console's clock part.
#pragma once

#include <ctime>
#include <string>

#include "console/console.h"

namespace codavert {

class LocalClock final : public WallClock {
 public:
  std::string Time() override;
  std::string Date() override;

 private:
  // Reads the clock; the texts are made again only when its second has
  // changed (the main loop's wait reads them for every key).
  void Read();

  std::time_t second_ = -1;
  std::string time_;
  std::string date_;
};

}  // namespace codavert
