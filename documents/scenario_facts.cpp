/*
 * Two lookups over the route-ordered facts: the kilometre reading at a position, and the value a
 * stepwise line property holds there.
 */
#include "documents/scenario_facts.h"

namespace scenario {

std::optional<int64_t> km_reading_m(const ScenarioFacts& facts, int64_t position_m) {
  std::optional<int64_t> reading;
  for (const KmReferenceFact& reference : facts.km_references) {
    if (reference.from_m > position_m) continue;
    // Later references overwrite earlier ones, so the last one at or before the position wins:
    // falling value 150000 at 12000 m gives 138000.
    reading = reference.falling ? int64_t{reference.value_m} - position_m : int64_t{reference.value_m} + position_m;
  }
  return reading;
}

int32_t value_at(const std::vector<LineChange>& changes, int64_t position_m, int32_t before) {
  int32_t value = before;
  for (const LineChange& change : changes) {
    if (change.from_m > position_m) break;
    value = change.value;
  }
  return value;
}

}  // namespace scenario
