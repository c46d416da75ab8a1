// Loading with dlopen: every symbol bound at once, so a library that lacks
// one fails here and not at some later call.
#include "console/base/shared_library.h"

#include <dlfcn.h>

namespace codavert {

std::optional<SharedLibrary> SharedLibrary::Load(const char* soname) {
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  return SharedLibrary(handle);
}

void* SharedLibrary::Symbol(const char* name) const {
  return ::dlsym(handle_, name);
}

}  // namespace codavert
