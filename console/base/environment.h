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

// The name of the locale for character types, as setlocale(LC_CTYPE, "")
// would choose it: the first of LC_ALL, LC_CTYPE and LANG that is set and
// not empty; "" when none is.
inline std::string_view LocaleSetting() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::string_view name = EnvSetting(var);
    if (!name.empty()) return name;
  }
  return "";
}

}  // namespace codavert
