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

// A library's table of functions: a struct Table with a pointer of the
// right type for every function FUNCTIONS lists (an X-macro: FUNCTIONS(X)
// expands to X(name) for each), and Table::Bind, which binds them all from
// the library and is false when one is missing. The one list is both the
// pointers and their binding, so the two cannot disagree.
#define CODAVERT_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
#define CODAVERT_LIBRARY_BIND(name) complete = library.Bind(#name, name) && complete;
#define CODAVERT_LIBRARY_TABLE(Table, FUNCTIONS)          \
  struct Table {                                          \
    FUNCTIONS(CODAVERT_LIBRARY_POINTER)                   \
    bool Bind(const ::codavert::SharedLibrary& library) { \
      bool complete = true;                               \
      FUNCTIONS(CODAVERT_LIBRARY_BIND)                    \
      return complete;                                    \
    }                                                     \
  }

// The library of that soname with its table of functions bound, loaded at
// the first call and kept; null, then and afterwards, when the library is
// missing or lacks one of the functions.
template <class Table>
const Table* LoadOnce(const char* soname) {
  static const std::optional<Table> loaded = [&]() -> std::optional<Table> {
    const std::optional<SharedLibrary> library = SharedLibrary::Load(soname);
    Table table;
    if (!library || !table.Bind(*library)) return std::nullopt;
    return table;
  }();
  return loaded ? &*loaded : nullptr;
}

}  // namespace codavert
