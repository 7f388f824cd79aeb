#include "compiler/line_reader.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "compiler/arithmetic.h"
#include "compiler/cell_access.h"
#include "compiler/cell_rules.h"
#include "compiler/line_checks.h"
#include "compiler/line_placement.h"
#include "compiler/source_keywords.h"
#include "compiler/value_codecs.h"
#include "source/field_reader.h"

namespace scenario {
namespace {

// How a record left the reading.
enum class Flow {
  next,        // go on with the next field
  stopped,     // an error was recorded; the train source stays unread
  body_ended,  // error 15: the body ends, the tails are written and the train source is read
};

// Comment fields passed over in a row before a field counts as a keyword anyway.
constexpr int kGeneralCommentRun = 10;
constexpr int kBodyCommentRun = 2;

class LineSourceReader {
 public:
  LineSourceReader(std::string_view text, bool with_plan, RouteModel& model, BuildError& error, LineChecks* checks,
                   const std::function<void()>& done_with_text)
      : model_(model),
        error_(error),
        with_plan_(with_plan),
        in_(text),
        checks_(checks),
        done_with_text_(done_with_text) {}

  LineReading read() {
    try {
      if (find_general_section() == Flow::stopped) return stopped();
      if (read_general_section() == Flow::stopped) return stopped();
      if (checks_) checks_->km_references_read();
      order_references();
      start_body();
      if (read_body() == Flow::stopped) return stopped();
      if (done_with_text_) done_with_text_();
      write_gradient_tail();
      write_plan_tail();
    } catch (InputError& failure) {
      failure.place_if_unknown(record_place_);
      if (!failure.record_place()) failure.set_record_place(record_place_);
      throw;
    }
    return {true, sign_floor_};
  }

 private:
  LineReading stopped() const { return {false, sign_floor_}; }

  std::string next_field() {
    std::string field = in_.read_keyword();
    record_place_ = in_.last_field_place();
    return field;
  }

  // The error belongs to the record whose keyword was read last.
  Flow stop_with(BuildErrorCode code) {
    record(code);
    return Flow::stopped;
  }

  Flow stop_at(BuildErrorCode code, int32_t position) {
    record(code);
    error_.position = position;
    return Flow::stopped;
  }

  void record(BuildErrorCode code) {
    error_.code = code;
    error_.source = SourceFile::line;
    error_.place = record_place_;
  }

  [[noreturn]] void refuse(const std::string& why) const { throw InputError(why, record_place_); }

  // Every record with a position needs the cells that the route length creates.
  void require_cells() const {
    if (!model_.has_cells()) {
      refuse("the line has no route length yet: write \"" + std::string(kRouteLengthKeyword) + ", L\" in the " +
             std::string(kGeneralHeader) + " section");
    }
  }

  // ---- preamble and general section ----

  // Everything before the first field holding the general header is passed over.
  Flow find_general_section() {
    std::optional<SourcePlace> preamble;
    for (;;) {
      const std::string field = next_field();
      if (in_.at_end()) {
        if (checks_) checks_->no_general_section(field, record_place_);
        return stop_with(BuildErrorCode::no_general_section);
      }
      if (contains_any_case(field, kGeneralHeader)) {
        if (checks_ && preamble) checks_->before_general_section(*preamble);
        return Flow::next;
      }
      if (!preamble) preamble = record_place_;
    }
  }

  static bool ends_general_section(const std::string& field) {
    const size_t first = field.find_first_not_of(" \t");
    if (first != std::string::npos && field[first] == '-') return false;
    return looks_like_section_header(field);
  }

  Flow read_general_section() {
    for (;;) {
      if (in_.at_end()) return Flow::next;
      std::string field = next_field();
      if (in_.at_end()) return Flow::next;
      // No end-of-file test between these reads: the field they end on is still tested.
      for (int i = 0; i < kGeneralCommentRun && is_comment(field); ++i) field = next_field();

      // Every record the field selects is read, in the order of the table.
      const auto selected = [&field](const LineGeneralKeyword& keyword) { return keyword.match.selects(field); };
      const bool selects = std::any_of(std::begin(kLineGeneralRecords), std::end(kLineGeneralRecords), selected);
      if (checks_) checks_->general_field(field, record_place_, selects);
      for (const LineGeneralKeyword& keyword : kLineGeneralRecords) {
        if (selected(keyword) && read_general_record(keyword.record, field) == Flow::stopped) return Flow::stopped;
      }
      if (checks_) checks_->values_read(in_.last_field_place());
      if (ends_general_section(field)) return Flow::next;
    }
  }

  Flow read_general_record(LineGeneralRecord record, const std::string& field) {
    TableRecord& scenario = model_.table[kScenarioRecord];
    switch (record) {
      case LineGeneralRecord::route_length:
        return route_length();
      case LineGeneralRecord::km_reference_three:
        read_km_reference(kKmReferenceThree);
        break;
      case LineGeneralRecord::km_reference_two:
        read_km_reference(kKmReferenceTwo);
        break;
      case LineGeneralRecord::km_reference_one:
        read_km_reference(kKmReferenceOne);
        break;
      case LineGeneralRecord::background_one:
        scenario.start = in_.read_i32();
        break;
      case LineGeneralRecord::background_two:
        scenario.position = in_.read_i32();
        break;
      case LineGeneralRecord::background_three:
        scenario.end = in_.read_i32();
        break;
      case LineGeneralRecord::signal_repetition:
        return signal_repetition(field);
    }
    return Flow::next;
  }

  Flow route_length() {
    const int32_t length = in_.read_i32();
    model_.table[kTrainRecord].end = length;
    if (length > kMaxRouteLength) {
      if (checks_) checks_->route_too_long(length);
      return stop_with(BuildErrorCode::route_too_long);
    }
    // The run-out beyond the route keeps a short negative length usable; one
    // that leaves no cell 1 (where the compiler stamps the route) is refused.
    if (length < -kRunOut || last_cell_index_for(length) < 1) {
      refuse("route length " + std::to_string(length) + " m leaves no cell 1, where the compiler stamps the route");
    }
    model_.create_cells(length);
    if (with_plan_) model_.create_plan(length);
    return Flow::next;
  }

  // The references are ordered once all are read; what cannot be ordered is
  // told at the last of them, not at the record that happens to follow.
  void order_references() {
    try {
      order_km_references(model_);
    } catch (InputError& failure) {
      failure.place_if_unknown(last_km_reference_place_);
      failure.set_record_place(last_km_reference_place_);
      throw;
    }
  }

  void read_km_reference(int record) {
    last_km_reference_place_ = record_place_;
    TableRecord& reference = model_.table[static_cast<size_t>(record)];
    reference.start = in_.read_i32();
    reference.end = in_.read_i32();
    reference.position = in_.read_i32();
    if (checks_) checks_->km_reference(record, reference.start, reference.end);
  }

  Flow signal_repetition(const std::string& field) {
    TableRecord& repetition = model_.table[kTrainNumberRecord];
    repetition.start = in_.read_i32();
    repetition.end = in_.read_i32();
    if (repetition.start % kCellLength != 0) {
      return repetition_off_grid(BuildErrorCode::repetition_start_not_multiple_of_50, repetition.start);
    }
    if (repetition.end % kCellLength != 0) {
      return repetition_off_grid(BuildErrorCode::repetition_end_not_multiple_of_50, repetition.end);
    }
    // The keyword names the code system.
    const auto named = std::find_if(std::begin(kCodeSystemDigits), std::end(kCodeSystemDigits),
                                    [&field](const CodeSystemDigit& code) { return contains(field, code.digit); });
    if (named == std::end(kCodeSystemDigits)) {
      if (checks_) checks_->repetition_without_code_system();
      return stop_with(BuildErrorCode::repetition_without_code_system);
    }
    repetition.position = named->code_system;
    if (repetition.end == 0) repetition.position = 0;
    return Flow::next;
  }

  Flow repetition_off_grid(BuildErrorCode code, int32_t value) {
    if (checks_) checks_->repetition_not_multiple_of_50(code, value);
    return stop_with(code);
  }

  // ---- body ----

  void start_body() {
    mountains_.count = 0;
    sign_floor_ = kSignFloorStart;
    gradient_cell_ = 0;
    plan_metre_ = 2;
    if (model_.plan) {
      // The plan starts at the origin, heading along the second coordinate, one unit a metre.
      model_.plan->add_whole_metre(0, 0);
      model_.plan->add_whole_metre(0, 1);
    }
  }

  Flow read_body() {
    for (;;) {
      if (in_.at_end()) return Flow::next;
      std::string field = next_field();
      if (in_.at_end()) return Flow::next;
      for (int i = 0; i < kBodyCommentRun && is_comment(field); ++i) {
        field = next_field();
        if (in_.at_end()) return Flow::next;
      }

      // Every record the field selects is read, in the order of the table; a
      // curve only with the route plan.
      std::array<bool, std::size(kLineBodyRecords)> read{};
      bool selects = false;
      bool passed_over = false;
      for (size_t i = 0; i < read.size(); ++i) {
        const LineBodyKeyword& keyword = kLineBodyRecords[i];
        if (!keyword.match.selects(field)) continue;
        read[i] = keyword.record != LineBodyRecord::curve || with_plan_;
        selects = selects || read[i];
        passed_over = passed_over || !read[i];
      }
      if (checks_) checks_->body_field(field, record_place_, selects, passed_over);
      for (size_t i = 0; i < read.size(); ++i) {
        if (!read[i]) continue;
        if (const Flow flow = read_body_record(kLineBodyRecords[i].record, field); flow != Flow::next) return flow;
      }
      if (checks_) checks_->values_read(in_.last_field_place());
    }
  }

  Flow read_body_record(LineBodyRecord record, const std::string& field) {
    switch (record) {
      case LineBodyRecord::gradient:
        return gradient_record();
      case LineBodyRecord::curve:
        return curve_record(field);
      case LineBodyRecord::mountain:
        return mountain_record();
      case LineBodyRecord::speed_board:
        return speed_board_record();
      case LineBodyRecord::sign_board:
        return sign_board_record();
    }
    return Flow::next;
  }

  bool in_range(int32_t position) const { return within_cells(model_, position, kRecordReach); }

  Flow out_of_range(int32_t position) {
    if (checks_) checks_->beyond_cells(position);
    stop_at(BuildErrorCode::beyond_cell_array, position);
    return Flow::body_ended;
  }

  void write_gradient_cell() {
    cell_at(model_, gradient_cell_).gradient = stored_gradient(gradient_in_force_);
    ++gradient_cell_;
  }

  Flow gradient_record() {
    require_cells();
    const int32_t position = in_.read_i32();
    const int32_t gradient = in_.read_i32();
    if (!in_range(position)) return out_of_range(position);
    if (checks_) checks_->gradient(position, gradient);
    const auto target = static_cast<int32_t>(cell_of_position(position));
    if (target > 0) {
      // The previous gradient reaches up to the new one's cell, and is written at
      // least once even when the cursor is already at or past that cell.
      do {
        write_gradient_cell();
      } while (gradient_cell_ < target);
    }
    gradient_in_force_ = gradient;
    return Flow::next;
  }

  // The turn per metre of the curve's class (see kCurveClassDigits).
  static std::optional<double> turn_of(const std::string& field) {
    static constexpr std::array<double, std::size(kCurveClassDigits)> kClassTurns = {0.0001, 0.0002, 0.0004,
                                                                                     0.001,  0.002,  0.003};
    for (size_t i = 0; i < kClassTurns.size(); ++i) {
      if (contains(field, kCurveClassDigits[i])) return kClassTurns[i];
    }
    return std::nullopt;
  }

  Flow curve_record(const std::string& field) {
    require_cells();
    const int32_t start = in_.read_i32();
    const int32_t length = in_.read_i32();
    if (!in_range(start)) return out_of_range(start);
    const std::optional<double> class_turn = turn_of(field);
    if (!class_turn) {
      if (checks_) checks_->curve_without_class();
      return stop_with(BuildErrorCode::curve_without_class_or_plan_too_long);
    }
    if (checks_) checks_->curve(start, length);
    // Left curves turn the other way.
    const double turn = contains_any_case(field, kLeftCurveLetter) ? -*class_turn : *class_turn;

    const Flow flow = steps_up_to(start, /*limited=*/true, straight_step);
    if (flow != Flow::next) return flow;
    const int64_t end = int64_t{start} + length;
    return steps_up_to(end, /*limited=*/true,
                       [turn](PlanPoint last, PlanPoint before) { return turning_step(last, before, turn); });
  }

  Flow plan_too_long() {
    if (checks_) checks_->plan_too_long();
    return stop_with(BuildErrorCode::curve_without_class_or_plan_too_long);
  }

  // The order of the operations in both steps is part of the compiled plan's bytes.
  static PlanPoint straight_step(PlanPoint last, PlanPoint before) {
    const double d0 = last.first - before.first;
    const double d1 = last.second - before.second;
    return {last.first + d0, last.second + d1};
  }

  // Rotates the direction of the previous metre by the turn, without
  // renormalising it: the step grows by sqrt(1 + turn^2) a metre.
  static PlanPoint turning_step(PlanPoint last, PlanPoint before, double turn) {
    const double d0 = last.first - before.first;
    const double d1 = last.second - before.second;
    return {last.first + (d0 + turn * d1), last.second + (d1 - turn * d0)};
  }

  // Makes a step at the plan metre and advances the plan metre, while it is at
  // most `last_step`. Each step goes on from the two metres before it, kept at
  // hand here instead of being read back from the plan. With `limited`, a plan
  // metre above 1000000 stops the reading with error 103.
  template <typename Step>
  Flow steps_up_to(int64_t last_step, bool limited, Step step) {
    if (plan_metre_ > last_step) return Flow::next;
    if (!model_.plan) refuse("a route plan step without a route plan");
    RoutePlan& plan = *model_.plan;
    PlanPoint before = plan.point(plan_metre_ - 2);
    PlanPoint last = plan.point(plan_metre_ - 1);
    while (plan_metre_ <= last_step) {
      if (plan_metre_ > plan.last_metre()) refuse("a curve runs past the end of the route plan");
      const PlanPoint next = step(last, before);
      plan.add_metre(next.first, next.second);
      before = last;
      last = next;
      if (++plan_metre_ > kPlanMetreLimit && limited) return plan_too_long();
    }
    return Flow::next;
  }

  Flow mountain_record() {
    require_cells();
    MountainSection section;
    section.start_m = in_.read_i32();
    section.end_m = in_.read_i32();
    section.section_type = in_.read_i32();
    if (!in_range(section.start_m)) return out_of_range(section.start_m);
    if (checks_) checks_->mountain(section);
    place_mountain_section(model_, mountains_, section);
    return Flow::next;
  }

  Flow speed_board_record() {
    require_cells();
    SpeedBoard board;
    board.position_m = in_.read_i32();
    for (int32_t& speed : board.s_speeds) speed = in_.read_i32();
    board.s_stripes = in_.read_i16();
    for (int32_t& speed : board.d_speeds) speed = in_.read_i32();
    board.d_stripes = in_.read_i16();
    if (!in_range(board.position_m)) return out_of_range(board.position_m);
    const BuildErrorCode placed = place_speed_board(model_, board);
    if (checks_) checks_->speed_board(board, placed);
    if (placed != BuildErrorCode::none) return stop_at(placed, board.position_m);
    return Flow::next;
  }

  Flow sign_board_record() {
    require_cells();
    SignBoard board;
    board.position_m = in_.read_i32();
    board.text = in_.read_text();
    const int32_t position = board.position_m;
    if (!in_range(position)) return out_of_range(position);
    const SignBoardOutcome placed = place_sign_board(model_, std::move(board), sign_floor_);
    if (checks_) checks_->sign_board(position, sign_board_cell(position), placed.failure != BuildErrorCode::none);
    if (placed.failure != BuildErrorCode::none) return stop_at(placed.failure, position);
    if (placed.table_full) refuse("more than 80 sign boards: the table holds 80 board texts");
    return Flow::next;
  }

  // ---- after the last record ----

  // The gradient in force reaches up to cell U - 3; the last three cells keep what they hold.
  void write_gradient_tail() {
    require_cells();
    do {
      write_gradient_cell();
    } while (gradient_cell_ < model_.last_cell_index() - 2);
  }

  // The track runs straight from the last curve to metre N - 2; N - 1 and N stay empty.
  void write_plan_tail() {
    if (!with_plan_) return;
    if (!model_.plan) refuse("a route plan step without a route plan");
    steps_up_to(model_.plan->last_metre() - 2, /*limited=*/false, straight_step);
  }

  RouteModel& model_;
  BuildError& error_;
  const bool with_plan_;
  FieldReader in_;
  LineChecks* checks_;        // none when nobody is told about the sources
  SourcePlace record_place_;  // where the record being read begins
  SourcePlace last_km_reference_place_;
  const std::function<void()>& done_with_text_;
  MountainSections mountains_;
  int32_t sign_floor_ = kSignFloorStart;
  int32_t gradient_cell_ = 0;      // first cell whose gradient is not written yet
  int32_t gradient_in_force_ = 0;  // per mille, from the last gradient record
  int32_t plan_metre_ = 2;         // first metre of the route plan not computed yet
};

}  // namespace

LineReading read_line_source(std::string_view text, bool with_plan, RouteModel& model, BuildError& error,
                             LineChecks* checks, const std::function<void()>& done_with_text) {
  LineSourceReader reader(text, with_plan, model, error, checks, done_with_text);
  // However the reading ends, the plan is complete as it stands: the metres it
  // did not reach stay empty.
  try {
    const LineReading reading = reader.read();
    if (model.plan) model.plan->finish();
    return reading;
  } catch (...) {
    if (model.plan) model.plan->finish();
    throw;
  }
}

}  // namespace scenario
