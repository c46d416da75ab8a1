// Libraries the program loads when it first needs them rather than at its
// start (the print server's and the sound system's): a machine without them
// still runs everything else, and the start does not pay for loading them.
#pragma once

#include <optional>

namespace codavert {

// A shared library loaded at run time. It stays loaded until the program
// ends: such libraries keep threads and exit handlers of their own, which
// unloading would pull out from under them.
class SharedLibrary {
 public:
  // Loads the library by its soname (the dynamic linker's search, as for a
  // linked library); nullopt when it is missing or broken. Prints nothing.
  static std::optional<SharedLibrary> Load(const char* soname);

  // Sets fn to the library's function of that name; false when it has none.
  template <class F>
  bool Bind(const char* name, F*& fn) const {
    fn = reinterpret_cast<F*>(Symbol(name));
    return fn != nullptr;
  }

 private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* Symbol(const char* name) const;

  void* handle_;
};

// A library's table of functions (a struct of function pointers), bound by
// bind from the library of that soname at the first call and kept; null,
// then and afterwards, when the library is missing or bind finds a
// function missing.
template <class Table>
const Table* LoadOnce(const char* soname, bool (*bind)(const SharedLibrary&, Table&)) {
  static const std::optional<Table> loaded = [&]() -> std::optional<Table> {
    const std::optional<SharedLibrary> library = SharedLibrary::Load(soname);
    Table table;
    if (!library || !bind(*library, table)) return std::nullopt;
    return table;
  }();
  return loaded ? &*loaded : nullptr;
}

}  // namespace codavert
