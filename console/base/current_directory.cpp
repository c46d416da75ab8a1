// The current directory through getcwd and chdir.
#include "console/base/current_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace codavert {

std::optional<std::string> WorkingDirectory() {
  std::string buf(256, '\0');
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) {
      buf.resize(std::char_traits<char>::length(buf.c_str()));
      return buf;
    }
    if (errno != ERANGE) return std::nullopt;
    buf.resize(buf.size() * 2);
  }
}

InDirectory::InDirectory(std::string_view dir) {
  std::optional<std::string> old = WorkingDirectory();
  if (!old) throw std::runtime_error(std::string("the current directory: ") + std::strerror(errno));
  old_ = std::move(*old);
  const std::string path(dir);
  if (!path.empty() && ::chdir(path.c_str()) != 0) {
    throw std::runtime_error(path + ": " + std::strerror(errno));
  }
}

InDirectory::~InDirectory() {
  // Nothing is left to do where the old directory has gone.
  [[maybe_unused]] const int ignored = ::chdir(old_.c_str());
}

}  // namespace codavert
