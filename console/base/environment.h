// Settings from the environment.
#pragma once

#include <cstdlib>
#include <string_view>

namespace codavert {

// An environment setting, "" when unset.
inline std::string_view EnvSetting(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

}  // namespace codavert
