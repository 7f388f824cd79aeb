#pragma once

// What the import's fuzz targets do with one input, shared with the tests
// that replay the seeds and findings. Each returns an empty text, or what
// went wrong: a sanitizer or a crash stops the run by itself; these catch a
// line the import wrote that the compile refuses.

#include <string>
#include <string_view>

namespace scenario::fuzzing {

// A GPS track read, and when it gives a line, imported and compiled.
std::string import_gpx(std::string_view bytes);

// An OSM XML extract read, a line chosen in it (the first byte says how:
// between its first two stations, by its first relation, or by all its
// ways), imported and compiled.
std::string import_osm_route(std::string_view bytes);

}  // namespace scenario::fuzzing
