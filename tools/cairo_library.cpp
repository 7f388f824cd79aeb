#include "tools/cairo_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace scenario {
namespace {

CairoLibrary load_cairo() {
  // The library's name for its ABI, as the system's own programs load it.
  constexpr char kLibrary[] = "libcairo.so.2";
  void* handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw std::runtime_error(std::string("cannot draw: ") + ::dlerror());
  CairoLibrary library;
  const auto find = [&](const char* name) {
    void* call = ::dlsym(handle, name);
    if (call == nullptr) throw std::runtime_error(std::string("cannot draw: ") + kLibrary + " has no " + name);
    return call;
  };
#define SCENARIO_CAIRO_LOAD(name) library.name = reinterpret_cast<decltype(library.name)>(find("cairo_" #name));
  SCENARIO_CAIRO_CALLS(SCENARIO_CAIRO_LOAD)
#undef SCENARIO_CAIRO_LOAD
  // Stays loaded to the end of the process, like a library linked at start.
  return library;
}

}  // namespace

const CairoLibrary& cairo() {
  static const CairoLibrary library = load_cairo();
  return library;
}

}  // namespace scenario
