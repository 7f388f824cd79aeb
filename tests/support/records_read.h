#pragma once

// Both sources read as the author tool reads them, for the tests of the
// checks that look at the route as a whole: the model as the reading left it
// (before the derived code points) and every record read.

#include <string>
#include <vector>

#include "compiler/author_checks.h"
#include "compiler/source_reading.h"

namespace scenario::testing {

struct ReadRoute {
  RouteModel model;
  RecordsRead records;
  SourceReading reading;
  std::vector<Diagnostic> told;
};

inline ReadRoute read_route(const std::string& line, const std::string& train, bool with_plan = true) {
  ReadRoute route;
  AuthorChecks checks(route.told, route.model);
  route.reading = read_sources({{line, {}}, {train, {}}}, ascii_identity("T", "1"), with_plan, route.model, checks);
  route.records = checks.records();
  return route;
}

}  // namespace scenario::testing
