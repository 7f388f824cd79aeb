// OSM extracts: read, a line chosen and chained, imported and compiled;
// whatever is written must compile.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/import_fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure =
      scenario::fuzzing::import_osm_route(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
