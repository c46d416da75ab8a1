// The current directory: its path, and a directory made current for a while.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace codavert {

// The path of the current directory; none when it cannot be had (removed,
// or out of reach).
std::optional<std::string> WorkingDirectory();

// Makes a directory current for its lifetime (none: stays where it is); the
// directory current before comes back at its end.
class InDirectory {
 public:
  // Throws std::runtime_error when the directory cannot be made current, or
  // the current one cannot be had to come back to.
  explicit InDirectory(std::string_view dir);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::string old_;
};

}  // namespace codavert
