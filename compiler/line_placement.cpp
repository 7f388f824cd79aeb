#include "compiler/line_placement.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "compiler/arithmetic.h"
#include "compiler/cell_access.h"
#include "compiler/cell_rules.h"
#include "compiler/source_keywords.h"
#include "compiler/value_codecs.h"
#include "source/field_reader.h"

namespace scenario {
namespace {

struct ReferenceRow {
  int32_t position = 0;  // route position, m
  int32_t value = 0;     // kilometre value, m
  int32_t flag = 0;      // 1 when the reading falls as the route position grows
};

ReferenceRow reference_in(const TableRecord& record) { return {record.start, record.end, record.position}; }

void store_reference(TableRecord& record, const ReferenceRow& reference) {
  record.start = reference.position;
  record.end = reference.value;
  record.position = reference.flag;
}

// Greatest route position first; all three cleared when two share the greatest.
std::array<ReferenceRow, 3> by_route_position(const ReferenceRow& r81, const ReferenceRow& r82, const ReferenceRow& r83) {
  const int32_t p81 = r81.position;
  const int32_t p82 = r82.position;
  const int32_t p83 = r83.position;
  // On a tie between the two lesser ones, the one read from the higher record goes second.
  if (p81 > p82 && p81 > p83) return p82 > p83 ? std::array{r81, r82, r83} : std::array{r81, r83, r82};
  if (p82 > p81 && p82 > p83) return p81 > p83 ? std::array{r82, r81, r83} : std::array{r82, r83, r81};
  if (p83 > p81 && p83 > p82) return p81 > p82 ? std::array{r83, r81, r82} : std::array{r83, r82, r81};
  return {};
}

// With every route position 0 the kilometre values decide; the last rule that holds wins.
std::array<ReferenceRow, 3> by_kilometre_value(const ReferenceRow& r81, const ReferenceRow& r82, const ReferenceRow& r83) {
  std::array<ReferenceRow, 3> ordered{};
  if (r81.value > 0) ordered = {r81, r82, r83};
  if (r82.value > 0) ordered = {r82, r81, r83};
  if (r83.value > 0) ordered = {r83, r82, r81};
  return ordered;
}

}  // namespace

std::optional<int32_t> curve_class_of(std::string_view field) {
  static_assert(std::size(kCurveClassDigits) == std::size(kCurveClassTurns));
  for (size_t i = 0; i < std::size(kCurveClassDigits); ++i) {
    if (contains(field, kCurveClassDigits[i])) return static_cast<int32_t>(i + 1);
  }
  return std::nullopt;
}

void order_km_references(RouteModel& model) {
  TableRecord& rec81 = model.table[kKmReferenceThree];
  TableRecord& rec82 = model.table[kKmReferenceTwo];
  TableRecord& rec83 = model.table[kKmReferenceOne];
  const ReferenceRow r81 = reference_in(rec81);
  const ReferenceRow r82 = reference_in(rec82);
  const ReferenceRow r83 = reference_in(rec83);

  // The sum is a 32-bit value: one that does not fit is a read failure, not a
  // quietly different order.
  const int64_t position_sum = int64_t{r81.position} + r82.position + r83.position;
  if (position_sum < std::numeric_limits<int32_t>::min() || position_sum > std::numeric_limits<int32_t>::max()) {
    throw InputError("the kilometre reference positions add up to more than 32 bits");
  }
  std::array<ReferenceRow, 3> ordered =
      position_sum != 0 ? by_route_position(r81, r82, r83) : by_kilometre_value(r81, r82, r83);

  for (ReferenceRow& reference : ordered) {
    if (reference.flag != 1) continue;
    // A falling reference reads 100 m further on.
    if (reference.value > std::numeric_limits<int32_t>::max() - kFallingReferenceShift) {
      throw InputError("kilometre value " + std::to_string(reference.value) + " plus 100 does not fit");
    }
    reference.value += kFallingReferenceShift;
  }
  store_reference(rec81, ordered[0]);
  store_reference(rec82, ordered[1]);
  store_reference(rec83, ordered[2]);
}

void place_mountain_section(RouteModel& model, MountainSections& sections, MountainSection section) {
  int32_t type = section.section_type;
  bool with_markers = false;
  if (type > 10) {
    type -= 10;
    with_markers = true;
  }

  if (sections.count >= kMaxMountainSections) {
    throw InputError("more than " + std::to_string(kMaxMountainSections) + " mountain sections");
  }
  const int32_t number = ++sections.count;
  sections.starts[static_cast<size_t>(number)] = section.start_m;
  sections.ends[static_cast<size_t>(number)] = section.end_m;

  // A section that starts at most 150 m after the previous one ends (or overlaps it) joins it.
  if (number > 1 && int64_t{section.start_m} - sections.ends[static_cast<size_t>(number - 1)] <= 150) type = 3;

  // From the cell of its start to the cell before the one of its end.
  const int64_t first = cell_of_position(section.start_m);
  const int64_t last = cell_nearest(in_cell_lengths(section.end_m) - 1);
  // Cells outside the array are passed over; the markers still count from the section's first cell.
  const int64_t lowest = std::max<int64_t>(first, 0);
  const int64_t highest = std::min<int64_t>(last, model.last_cell_index());
  for (int64_t k = lowest; k <= highest; ++k) {
    Cell& cell = cell_at(model, k);
    cell.mountain_type = static_cast<uint8_t>(type & 0xFF);
    const int64_t n = k - first + 1;
    if (with_markers && n % 4 == 0 && cell.marker == kNothing) cell.marker = kMountainMarker;
  }
}

int32_t speed_board_cell(int32_t position_m) { return static_cast<int32_t>(board_cell(position_m)); }

BuildErrorCode place_speed_board(RouteModel& model, const SpeedBoard& board) {
  Cell& cell = cell_at(model, speed_board_cell(board.position_m));
  if (!cell.is_free()) return BuildErrorCode::speed_board_cell_taken;

  pack_speed_board(board, cell);
  cell.marker = kSpeedBoard;
  return BuildErrorCode::none;
}

int32_t sign_board_cell(int32_t position_m) { return static_cast<int32_t>(board_cell(position_m)); }

SignBoardOutcome place_sign_board(RouteModel& model, SignBoard board, int32_t& sign_floor) {
  Cell& cell = cell_at(model, sign_board_cell(board.position_m));
  if (!cell.is_free()) return {BuildErrorCode::sign_board_cell_taken, false};
  if (sign_floor < 1) return {BuildErrorCode::none, true};
  cell.marker = kSignBoard;
  cell.value1 = static_cast<int16_t>(sign_floor);
  model.table[static_cast<size_t>(sign_floor)].text = std::move(board.text);
  --sign_floor;
  return {};
}

}  // namespace scenario
