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
#include "compiler/line_placement.h"
#include "compiler/source_keywords.h"
#include "compiler/value_codecs.h"
#include "source/field_reader.h"

namespace scenario {
namespace {

// Comment fields passed over in a row before the next field counts as a keyword anyway.
constexpr int kGeneralCommentRun = 10;
constexpr int kBodyCommentRun = 2;

class LineReader {
 public:
  LineReader(std::string_view text, bool with_plan, ReadingContext& context)
      : context_(context), model_(context.model), notes_(context.author.line()), with_plan_(with_plan), in_(text) {}

  LineReading read() {
    try {
      if (find_general_section() == Outcome::stopped) return stopped();
      if (read_general_section() == Outcome::stopped) return stopped();
      notes_.km_references_read();
      order_references();
      start_body();
      if (read_records() == Outcome::stopped) return stopped();
      context_.done_with(SourceFile::line);
      finish();
    } catch (InputError& failure) {
      failure.place_if_unknown(record_place_);
      if (!failure.record_place()) failure.set_record_place(record_place_);
      throw;
    }
    return {true, sign_floor_};
  }

 private:
  LineReading stopped() const { return {false, sign_floor_}; }

  void read_field() {
    field_ = in_.read_keyword();
    record_place_ = in_.last_field_place();
  }

  // The next field that is not a comment; after kBodyCommentRun comments in a
  // row the next field is taken as it is. False when the file ended with the
  // field just read, which is then not interpreted.
  bool read_keyword_field() {
    read_field();
    for (int skipped = 0; skipped < kBodyCommentRun && !in_.at_end() && is_comment(field_); ++skipped) read_field();
    return !in_.at_end();
  }

  // The failure of the record whose keyword field was read last: recorded
  // and told in one call, after which the reading goes on as `then` says.
  Outcome fail(BuildErrorCode code, std::optional<int32_t> position_m = std::nullopt, FailureFacts facts = {},
               Outcome then = Outcome::stopped) {
    context_.fail(Failure(code, SourceFile::line, record_place_, field_, position_m, std::move(facts)));
    return then;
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
  Outcome find_general_section() {
    for (;;) {
      read_field();
      if (in_.at_end()) return fail(BuildErrorCode::no_general_section);
      if (contains_any_case(field_, kGeneralHeader)) {
        notes_.general_header(record_place_);
        return Outcome::next;
      }
      notes_.preamble_field(field_, record_place_);
    }
  }

  static bool ends_general_section(const std::string& field) {
    const size_t first = field.find_first_not_of(" \t");
    if (first != std::string::npos && field[first] == '-') return false;
    return looks_like_section_header(field);
  }

  // Like read_keyword_field, with the longer comment run of the general
  // section and no end-of-file test between its reads: the field they end on
  // is still interpreted.
  bool read_general_keyword_field() {
    read_field();
    if (in_.at_end()) return false;
    for (int skipped = 0; skipped < kGeneralCommentRun && is_comment(field_); ++skipped) read_field();
    return true;
  }

  Outcome read_general_section() {
    while (!in_.at_end()) {
      if (!read_general_keyword_field()) return Outcome::next;
      // Every record the field selects is read, in the order of the table.
      const auto selected = [this](const LineGeneralKeyword& keyword) { return keyword.match.selects(field_); };
      notes_.general_field(field_, record_place_,
                           std::any_of(std::begin(kLineGeneralRecords), std::end(kLineGeneralRecords), selected));
      for (const LineGeneralKeyword& keyword : kLineGeneralRecords) {
        if (selected(keyword) && read_general_record(keyword.record) == Outcome::stopped) return Outcome::stopped;
      }
      notes_.values_read(in_.last_field_place());
      if (ends_general_section(field_)) return Outcome::next;
    }
    return Outcome::next;
  }

  Outcome read_general_record(LineGeneralRecord record) {
    TableRecord& scenario = model_.table[kScenarioRecord];
    switch (record) {
      case LineGeneralRecord::route_length:
        return read_route_length();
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
        return read_signal_repetition();
    }
    return Outcome::next;
  }

  Outcome read_route_length() {
    const int32_t length = in_.read_i32();
    model_.table[kTrainRecord].end = length;
    if (length > kMaxRouteLength) return fail(BuildErrorCode::route_too_long, {}, failed::Value{length});
    // The run-out beyond the route keeps a short negative length usable; one
    // that leaves no cell 1 (where the compiler stamps the route) is refused.
    if (length < -kRunOut || last_cell_index_for(length) < 1) {
      refuse("route length " + std::to_string(length) + " m leaves no cell 1, where the compiler stamps the route");
    }
    model_.create_cells(length);
    if (with_plan_) model_.create_plan(length);
    return Outcome::next;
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
    notes_.km_reference(record, reference.start, reference.end);
  }

  Outcome read_signal_repetition() {
    TableRecord& repetition = model_.table[kTrainNumberRecord];
    repetition.start = in_.read_i32();
    repetition.end = in_.read_i32();
    if (repetition.start % kCellLength != 0) {
      return fail(BuildErrorCode::repetition_start_not_multiple_of_50, {}, failed::Value{repetition.start});
    }
    if (repetition.end % kCellLength != 0) {
      return fail(BuildErrorCode::repetition_end_not_multiple_of_50, {}, failed::Value{repetition.end});
    }
    // The keyword names the code system.
    const auto named = std::find_if(std::begin(kCodeSystemDigits), std::end(kCodeSystemDigits),
                                    [this](const CodeSystemDigit& code) { return contains(field_, code.digit); });
    if (named == std::end(kCodeSystemDigits)) return fail(BuildErrorCode::repetition_without_code_system);
    repetition.position = named->code_system;
    if (repetition.end == 0) repetition.position = 0;
    return Outcome::next;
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

  Outcome read_records() {
    while (!in_.at_end()) {
      if (!read_keyword_field()) return Outcome::next;
      // Every record the field selects is read, in the order of the table; a
      // curve only with the route plan.
      std::array<bool, std::size(kLineBodyRecords)> read{};
      bool selects = false;
      bool passed_over = false;
      for (size_t i = 0; i < read.size(); ++i) {
        const LineBodyKeyword& keyword = kLineBodyRecords[i];
        if (!keyword.match.selects(field_)) continue;
        read[i] = keyword.record != LineBodyRecord::curve || with_plan_;
        selects = selects || read[i];
        passed_over = passed_over || !read[i];
      }
      notes_.body_field(field_, record_place_, selects, passed_over);
      for (size_t i = 0; i < read.size(); ++i) {
        if (!read[i]) continue;
        if (const Outcome outcome = read_record(kLineBodyRecords[i].record); outcome != Outcome::next) {
          return outcome;
        }
      }
      notes_.values_read(in_.last_field_place());
    }
    return Outcome::next;
  }

  Outcome read_record(LineBodyRecord record) {
    switch (record) {
      case LineBodyRecord::gradient:
        return read_gradient();
      case LineBodyRecord::curve:
        return read_curve();
      case LineBodyRecord::mountain:
        return read_mountain();
      case LineBodyRecord::speed_board:
        return read_speed_board();
      case LineBodyRecord::sign_board:
        return read_sign_board();
    }
    return Outcome::next;
  }

  // Error 15 unless the record lies within the cells: the records end there.
  std::optional<Outcome> beyond_cells(int32_t position) {
    if (within_cells(model_, position, kRecordReach)) return std::nullopt;
    return fail(BuildErrorCode::beyond_cell_array, position, failed::Reach{kRecordReach}, Outcome::records_end);
  }

  void write_gradient_cell() {
    cell_at(model_, gradient_cell_).gradient = stored_gradient(gradient_in_force_);
    ++gradient_cell_;
  }

  Outcome read_gradient() {
    require_cells();
    const int32_t position = in_.read_i32();
    const int32_t gradient = in_.read_i32();
    if (const auto outcome = beyond_cells(position)) return *outcome;
    notes_.gradient(position, gradient);
    const auto target = static_cast<int32_t>(cell_of_position(position));
    if (target > 0) {
      // The previous gradient reaches up to the new one's cell, and is written at
      // least once even when the cursor is already at or past that cell.
      do {
        write_gradient_cell();
      } while (gradient_cell_ < target);
    }
    gradient_in_force_ = gradient;
    return Outcome::next;
  }

  Outcome read_curve() {
    require_cells();
    const int32_t start = in_.read_i32();
    const int32_t length = in_.read_i32();
    if (const auto outcome = beyond_cells(start)) return *outcome;
    const std::optional<int32_t> curve_class = curve_class_of(field_);
    if (!curve_class) return fail(BuildErrorCode::curve_without_class_or_plan_too_long);
    notes_.curve(start, length, *curve_class);
    const double class_turn = kCurveClassTurns[static_cast<size_t>(*curve_class - 1)];
    // Left curves turn the other way.
    const double turn = contains_any_case(field_, kLeftCurveLetter) ? -class_turn : class_turn;

    const Outcome outcome = steps_up_to(start, /*limited=*/true, straight_step);
    if (outcome != Outcome::next) return outcome;
    const int64_t end = int64_t{start} + length;
    return steps_up_to(end, /*limited=*/true,
                       [turn](PlanPoint last, PlanPoint before) { return turning_step(last, before, turn); });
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
  Outcome steps_up_to(int64_t last_step, bool limited, Step step) {
    if (plan_metre_ > last_step) return Outcome::next;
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
      if (++plan_metre_ > kPlanMetreLimit && limited) {
        return fail(BuildErrorCode::curve_without_class_or_plan_too_long, {}, failed::PlanTooLong{});
      }
    }
    return Outcome::next;
  }

  Outcome read_mountain() {
    require_cells();
    MountainSection section;
    section.start_m = in_.read_i32();
    section.end_m = in_.read_i32();
    section.section_type = in_.read_i32();
    if (const auto outcome = beyond_cells(section.start_m)) return *outcome;
    notes_.mountain(section);
    place_mountain_section(model_, mountains_, section);
    return Outcome::next;
  }

  Outcome read_speed_board() {
    require_cells();
    SpeedBoard board;
    board.position_m = in_.read_i32();
    for (int32_t& speed : board.s_speeds) speed = in_.read_i32();
    board.s_stripes = in_.read_i16();
    for (int32_t& speed : board.d_speeds) speed = in_.read_i32();
    board.d_stripes = in_.read_i16();
    if (const auto outcome = beyond_cells(board.position_m)) return *outcome;
    const BuildErrorCode placed = place_speed_board(model_, board);
    if (placed != BuildErrorCode::none) {
      return fail(placed, board.position_m, failed::TakenCell{speed_board_cell(board.position_m)});
    }
    notes_.speed_board_placed(board);
    return Outcome::next;
  }

  Outcome read_sign_board() {
    require_cells();
    SignBoard board;
    board.position_m = in_.read_i32();
    board.text = in_.read_text();
    const int32_t position = board.position_m;
    if (const auto outcome = beyond_cells(position)) return *outcome;
    const SignBoardOutcome placed = place_sign_board(model_, std::move(board), sign_floor_);
    if (placed.failure != BuildErrorCode::none) {
      return fail(placed.failure, position, failed::TakenCell{sign_board_cell(position)});
    }
    notes_.sign_board_placed(position);
    if (placed.table_full) refuse("more than 80 sign boards: the table holds 80 board texts");
    return Outcome::next;
  }

  // ---- after the last record ----

  void finish() {
    write_gradient_tail();
    write_plan_tail();
  }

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

  ReadingContext& context_;
  RouteModel& model_;
  LineListener& notes_;
  const bool with_plan_;
  FieldReader in_;
  std::string field_;         // the keyword field read last
  SourcePlace record_place_;  // where it begins: the record being read
  SourcePlace last_km_reference_place_;
  MountainSections mountains_;
  int32_t sign_floor_ = kSignFloorStart;
  int32_t gradient_cell_ = 0;      // first cell whose gradient is not written yet
  int32_t gradient_in_force_ = 0;  // per mille, from the last gradient record
  int32_t plan_metre_ = 2;         // first metre of the route plan not computed yet
};

}  // namespace

LineReading read_line_source(std::string_view text, bool with_plan, ReadingContext& context) {
  LineReader reader(text, with_plan, context);
  // However the reading ends, the plan is complete as it stands: the metres it
  // did not reach stay empty.
  RouteModel& model = context.model;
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
