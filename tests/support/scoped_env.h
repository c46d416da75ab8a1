// An environment variable set (or removed) for a scope and put back as it
// was when the scope ends, for tests of what the program reads from the
// environment.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace codavert::testing {

class ScopedEnv {
 public:
  // Sets name to value, or removes it given nullopt.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(name_, value);
  }
  ~ScopedEnv() { Set(name_, old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace codavert::testing
