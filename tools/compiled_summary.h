#pragma once

// What the decoded compiled files add up to for an author: the roles of the
// table records, the kilometre references and readings, the stamps against
// what they must be, the route length, the height profile, the slowdowns and
// the plan's shape. Pure functions over the decoded files.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compiler/cell_rules.h"
#include "compiler/compiled_decoder.h"
#include "compiler/route_model.h"
#include "compiler/value_codecs.h"
#include "tools/compiled_text.h"

namespace scenario {

// Stations from record 1 up and board texts from record 80 down, as the
// readers fill them; 81 to 86 by their fixed roles.
std::array<RecordRole, kTableRecords> record_roles(const CompiledTable& table);

bool is_cleared(const TableRecord& record);

// The stamps and identity codes the compiler writes, against what they must be.
struct MarkCheck {
  std::string what;
  int64_t found = 0;
  int64_t expected = 0;

  bool ok() const { return found == expected; }
};
std::vector<MarkCheck> check_marks(const DecodedScenario& scenario);

// The route length: record 84, or from the cells or the plan without the table.
std::optional<int32_t> route_length_m(const DecodedScenario& scenario);

// Height at the start of every cell and one past the last, in metres above
// the start, integrated from the cells' gradients.
std::vector<double> heights_m(std::span<const Cell> cells);

// A slowdown from its start board to its end board (the same cell for one
// shorter than a cell), with its speed and its warning board if placed.
struct SlowdownExtent {
  int32_t start_cell = 0;
  int32_t end_cell = 0;
  int32_t speed_kmh = 0;
  std::optional<int32_t> warning_cell;
};
std::vector<SlowdownExtent> slowdowns_of(std::span<const Cell> cells);

// The plan's shape: where the track lies and how much it turns.
struct PlanSummary {
  int32_t last_metre = 0;
  int32_t last_point_metre = -1;  // the last metre with both coordinates finite numbers
  int32_t point_count = 0;        // metres with both coordinates finite numbers
  size_t empty_entries = 0;
  size_t integer_entries = 0;
  size_t number_entries = 0;
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  double end_x = 0, end_y = 0;
  double track_length_m = 0;  // along the points, step by step
  double total_turn_rad = 0;  // every change of direction counted
  double net_turn_rad = 0;    // right turns positive
};
PlanSummary summarize_plan(const DecodedPlan& plan);

}  // namespace scenario
