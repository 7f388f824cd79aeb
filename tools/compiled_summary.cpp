/*
 * Derives an author's summary from the decoded compiled files, each function reading only the
 * parts it needs. record_roles classifies the table's records, check_marks pairs each stamp and
 * identity code found with the value recomputed from the table, and route_length_m takes the
 * length from the table, else the cells, else the plan. heights_m, slowdowns_of and summarize_plan
 * each walk the cells or the plan once. What counts as a cleared record follows
 * record_number_fields, so a field added there is checked here too.
 */
#include "tools/compiled_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "compiler/compile.h"
#include "compiler/identity_codes.h"
#include "compiler/value_codecs.h"

namespace scenario {
namespace {

// True for a record holding text and nothing else: the copy drops the text so is_cleared judges
// only the numbers, and the text test keeps a wholly cleared record out.
bool text_only(const TableRecord& r) {
  TableRecord numbers = r;
  numbers.text.clear();
  return !r.text.empty() && is_cleared(numbers);
}

}  // namespace

// Cleared means no text and a zero in every field record_number_fields lists; a field missing from
// that list is never looked at.
bool is_cleared(const TableRecord& r) {
  if (!r.text.empty()) return false;
  for (const RecordField& field : record_number_fields()) {
    if (field.get(r) != 0) return false;
  }
  return true;
}

std::array<RecordRole, kTableRecords> record_roles(const CompiledTable& table) {
  std::array<RecordRole, kTableRecords> roles{};
  for (size_t i = 0; i < roles.size(); ++i) roles[i] = is_cleared(table[i]) ? RecordRole::cleared : RecordRole::other;
  // Board texts run downward from kSignFloorStart while records are text-only, and floor stops on
  // the first that is not, or at 0. With kSignFloorStart at 80, if 80 and 79 hold only text and 78
  // holds a number, floor is 78.
  int floor = kSignFloorStart;
  for (; floor >= 1 && text_only(table[static_cast<size_t>(floor)]); --floor) {
    roles[static_cast<size_t>(floor)] = RecordRole::board_text;
  }
  // Stations run from record 1 up to the first cleared record and never past floor, so record 0 is
  // never a station or a board text.
  for (int i = 1; i <= floor && !is_cleared(table[static_cast<size_t>(i)]); ++i) {
    roles[static_cast<size_t>(i)] = RecordRole::station;
  }
  for (int i : {kKmReferenceThree, kKmReferenceTwo, kKmReferenceOne}) {
    roles[static_cast<size_t>(i)] = RecordRole::km_reference;
  }
  roles[kTrainRecord] = RecordRole::train;
  roles[kScenarioRecord] = RecordRole::scenario;
  roles[kTrainNumberRecord] = RecordRole::train_number;
  return roles;
}

std::vector<MarkCheck> check_marks(const DecodedScenario& scenario) {
  std::vector<MarkCheck> checks;
  // Cell 1 carries the compiler's stamp and route code; both identity codes are recomputed from a
  // model holding just the decoded table.
  if (scenario.cells) checks.push_back({"cell stamp (value 1 of cell 1)", (*scenario.cells)[1].value1, kCellStamp});
  if (scenario.table) {
    RouteModel identity;
    identity.table = *scenario.table;
    const TableRecord& record85 = identity.table[kScenarioRecord];
    checks.push_back({"table stamp (word 1 of record 85)", record85.word1, kTableStamp});
    checks.push_back({"table identity code (time of record 85)", record85.time, table_identity_code(identity)});
    if (scenario.cells) {
      checks.push_back(
          {"route identity code (value 2 of cell 1)", (*scenario.cells)[1].value2, route_identity_code(identity)});
    }
  }
  return checks;
}

std::optional<int32_t> route_length_m(const DecodedScenario& scenario) {
  // The train record wins; without a table the length is the span of all cells but one less the
  // run-out, or else the plan's last metre less the run-out.
  if (scenario.table) return (*scenario.table)[kTrainRecord].end;
  if (scenario.cells) return static_cast<int32_t>(scenario.cells->size() - 1) * kCellLength - kRunOut;
  if (scenario.plan) return scenario.plan->last_metre - kRunOut;
  return std::nullopt;
}

std::vector<double> heights_m(std::span<const Cell> cells) {
  std::vector<double> heights(cells.size() + 1, 0.0);
  for (size_t k = 0; k < cells.size(); ++k) {
    // Per mille times the cell length in kilometres gives metres of rise: 10 ‰ over a cell of
    // kCellLength metres adds kCellLength/100 m.
    heights[k + 1] = heights[k] + gradient_per_mille(cells[k]) * (kCellLength / 1000.0);
  }
  return heights;
}

std::vector<SlowdownExtent> slowdowns_of(std::span<const Cell> cells) {
  std::vector<SlowdownExtent> found;
  const auto count = static_cast<int32_t>(cells.size());
  for (int32_t c = 0; c < count; ++c) {
    if (cells[static_cast<size_t>(c)].marker != kSlowdownStart) continue;
    SlowdownExtent slowdown{c, c, cells[static_cast<size_t>(c)].value1, std::nullopt};
    // The end is the first end board before the next start board; with none, end_cell stays the
    // start cell.
    for (int32_t e = c + 1; e < count && cells[static_cast<size_t>(e)].marker != kSlowdownStart; ++e) {
      if (cells[static_cast<size_t>(e)].marker == kSlowdownEnd) {
        slowdown.end_cell = e;
        break;
      }
    }
    // The warning board stands 1200 m (24 cells) before the start board.
    const int32_t warning = c - 24;
    if (warning >= 0 && cells[static_cast<size_t>(warning)].marker == kSlowdownWarning) slowdown.warning_cell = warning;
    found.push_back(slowdown);
  }
  return found;
}

// Tags are counted over every entry; then metres 0 to last_metre give x and y from columns 0 and
// 1, and a metre where either is not a finite number is skipped without moving the bounds or
// breaking the step.
PlanSummary summarize_plan(const DecodedPlan& plan) {
  PlanSummary summary;
  summary.last_metre = plan.last_metre;
  for (const DecodedPlanEntry& entry : plan.entries) {
    if (entry.tag == kPlanTagEmpty) ++summary.empty_entries;
    if (entry.tag == kPlanTagInt16) ++summary.integer_entries;
    if (entry.tag == kPlanTagDouble) ++summary.number_entries;
  }
  bool have_point = false;
  bool have_heading = false;
  double x0 = 0, y0 = 0, heading0 = 0;
  for (int32_t m = 0; m <= plan.last_metre; ++m) {
    const DecodedPlanEntry& ex = plan.at(m, 0);
    const DecodedPlanEntry& ey = plan.at(m, 1);
    if (!ex.is_number() || !ey.is_number() || !std::isfinite(ex.value) || !std::isfinite(ey.value)) continue;
    const double x = ex.value, y = ey.value;
    if (!have_point) {
      summary.min_x = summary.max_x = x;
      summary.min_y = summary.max_y = y;
    }
    summary.min_x = std::min(summary.min_x, x);
    summary.max_x = std::max(summary.max_x, x);
    summary.min_y = std::min(summary.min_y, y);
    summary.max_y = std::max(summary.max_y, y);
    if (have_point && (x != x0 || y != y0)) {
      summary.track_length_m += std::hypot(x - x0, y - y0);
      // Headings as bearings from the second coordinate toward the first: a right turn grows them.
      const double heading = std::atan2(x - x0, y - y0);
      if (have_heading) {
        double turn = heading - heading0;
        // Wrapping keeps a turn within pi: headings of 170° then -170° differ by -340° raw, read
        // as a right turn of 20°.
        if (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
        if (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
        summary.total_turn_rad += std::abs(turn);
        summary.net_turn_rad += turn;
      }
      heading0 = heading;
      have_heading = true;
    }
    x0 = x;
    y0 = y;
    have_point = true;
    summary.end_x = x;
    summary.end_y = y;
    summary.last_point_metre = m;
    ++summary.point_count;
  }
  return summary;
}

}  // namespace scenario
