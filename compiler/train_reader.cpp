#include "compiler/train_reader.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "compiler/arithmetic.h"
#include "compiler/cell_access.h"
#include "compiler/cell_rules.h"
#include "compiler/source_keywords.h"
#include "compiler/train_placement.h"
#include "compiler/value_codecs.h"
#include "source/field_reader.h"

namespace scenario {
namespace {

// Comment fields passed over in a row before the next field counts as a keyword anyway.
constexpr int kCommentRun = 2;

constexpr int32_t kStationReach = 800;  // how far past its position a station reaches

// A value along the route that each record sets from its cell on.
struct Profile {
  void (*write)(Cell& cell, int32_t value);
  bool stops_at_last_cell;
  int32_t cursor = 0;                                        // the first cell not written yet
  std::optional<SourcePlace> in_force_place = std::nullopt;  // the row that set the value in force
  // Ahead of the first record, which stands at 0 in a well-formed source, the
  // cells get 0 (speed 0, adhesion 0).
  int32_t in_force = 0;
};

void write_speed(Cell& cell, int32_t speed) { cell.speed_limit = speed_units(speed); }
void write_adhesion(Cell& cell, int32_t adhesion) { cell.adhesion = stored_adhesion(adhesion); }

class TrainReader {
 public:
  TrainReader(std::string_view text, int32_t sign_floor, ReadingContext& context)
      : context_(context), model_(context.model), notes_(context.author.train()), in_(text), sign_floor_(sign_floor) {}

  TrainReading read() {
    bool whole = false;
    try {
      const bool found = find_general_section();
      const Outcome outcome = read_records();
      if (outcome != Outcome::stopped) {
        if (found && outcome == Outcome::next) notes_.end_of_file();
        context_.done_with(SourceFile::train);
        finish();
        whole = outcome == Outcome::next;
      }
    } catch (InputError& failure) {
      failure.place_if_unknown(record_place_);
      if (!failure.record_place()) failure.set_record_place(record_place_);
      throw;
    }
    return {station_number_ - 1, whole};
  }

 private:
  void read_field() {
    field_ = in_.read_keyword();
    record_place_ = in_.last_field_place();
  }

  // The next field that is not a comment; after kCommentRun comments in a row
  // the next field is taken as it is. False when the file ended with the field
  // just read, which is then not interpreted.
  bool read_keyword_field() {
    read_field();
    for (int skipped = 0; skipped < kCommentRun && !in_.at_end() && is_comment(field_); ++skipped) read_field();
    return !in_.at_end();
  }

  // The failure of the record whose keyword field was read last: recorded
  // and told in one call, after which the reading goes on as `then` says.
  Outcome fail(BuildErrorCode code, std::optional<int32_t> position_m = std::nullopt, FailureFacts facts = {},
               Outcome then = Outcome::stopped) {
    context_.fail(Failure(code, SourceFile::train, record_place_, field_, position_m, std::move(facts)));
    return then;
  }

  // Everything before the first field holding the general header is passed
  // over; without one, nothing is read. False then.
  bool find_general_section() {
    for (;;) {
      read_field();
      if (in_.at_end() || contains_any_case(field_, kGeneralHeader)) break;
      notes_.preamble_field(field_, record_place_);
    }
    const bool found = contains_any_case(field_, kGeneralHeader);
    if (found) {
      notes_.general_header(record_place_);
    } else {
      notes_.no_general_section();
    }
    return found;
  }

  Outcome read_records() {
    while (!in_.at_end()) {
      if (!read_keyword_field()) return Outcome::next;
      // Every record the field selects is read, in the order of the table.
      std::array<bool, std::size(kTrainRecords)> read{};
      for (size_t i = 0; i < read.size(); ++i) read[i] = kTrainRecords[i].match.selects(field_);
      notes_.keyword_field(field_, record_place_, std::find(read.begin(), read.end(), true) != read.end());
      for (size_t i = 0; i < read.size(); ++i) {
        if (!read[i]) continue;
        if (const Outcome outcome = read_record(kTrainRecords[i].record); outcome != Outcome::next) return outcome;
      }
      notes_.values_read(in_.last_field_place());
    }
    return Outcome::next;
  }

  Outcome read_record(TrainRecord record) {
    switch (record) {
      case TrainRecord::braked_mass:
        return read_braked_mass();
      case TrainRecord::cars:
        return read_cars();
      case TrainRecord::speed:
        return read_profile(speed_, &TrainListener::speed_row);
      case TrainRecord::adhesion:
        return read_profile(adhesion_, &TrainListener::adhesion_row);
      case TrainRecord::clock:
        return read_clock();
      case TrainRecord::sand:
        return read_sand();
      case TrainRecord::signal:
        return read_signal();
      case TrainRecord::slowdown:
        return read_slowdown();
      case TrainRecord::code_point:
        return read_code_point();
      case TrainRecord::station:
        return read_station();
    }
    return Outcome::next;
  }

  template <size_t N>
  std::array<int32_t, N> read_values() {
    std::array<int32_t, N> values{};
    for (int32_t& value : values) value = in_.read_i32();
    return values;
  }

  Outcome read_braked_mass() {
    model_.table[kTrainRecord].start = in_.read_i32();
    return Outcome::next;
  }

  Outcome read_cars() {
    model_.table[kTrainRecord].position = in_.read_i32();
    return Outcome::next;
  }

  Outcome read_clock() {
    TableRecord& train = model_.table[kTrainNumberRecord];
    train.word3 = in_.read_i16();
    train.word4 = in_.read_i16();
    train.word5 = in_.read_i16();
    return Outcome::next;
  }

  Outcome read_sand() {
    model_.table[kTrainNumberRecord].word1 = in_.read_i16();
    return Outcome::next;
  }

  Outcome read_profile(Profile& profile, void (TrainListener::*note)(int32_t position_m, int32_t value)) {
    const auto [position, value] = read_values<2>();
    refuse_negative(position);
    if (const auto outcome = beyond_cells(position, kRecordReach)) return *outcome;
    (notes_.*note)(position, value);
    const auto until = static_cast<int32_t>(cell_of_position(position));
    if (until > 0) {
      // At least one cell is written, even when the cursor already stands at
      // or past the record's cell.
      do {
        if (profile.stops_at_last_cell && profile.cursor >= last_cell()) break;
        write_in_force(profile);
      } while (profile.cursor < until);
    }
    profile.in_force = value;
    profile.in_force_place = record_place_;
    return Outcome::next;
  }

  Outcome read_signal() {
    const auto [position, s_type, s1, s2, s3, type_tens, d_type, d1, d2, d3, time] = read_values<11>();
    refuse_negative(position);
    if (const auto outcome = beyond_cells(position, kRecordReach)) return *outcome;
    const SignalRecord signal{position, s_type, s1, s2, s3, type_tens, d_type, d1, d2, d3, time};
    const BuildErrorCode placed = place_signal(model_, signal);
    if (placed != BuildErrorCode::none) return fail(placed, position, failed::TakenCell{signal_cell(position)});
    notes_.signal_placed(signal);
    return stop_if_carried(position, signal_cell(position));
  }

  Outcome read_slowdown() {
    const auto [start, speed, length, flag, orientation_boards, second_value] = read_values<6>();
    refuse_negative(start);
    if (const auto outcome = beyond_cells(start, kRecordReach)) return *outcome;
    const SlowdownRecord slowdown{start, speed, length, flag, orientation_boards, second_value};
    const BuildErrorCode placed = place_slowdown(model_, slowdown);
    switch (placed) {
      case BuildErrorCode::warning_board_cell_taken:
      case BuildErrorCode::start_board_cell_taken:
      case BuildErrorCode::end_board_cell_taken:
        return fail(placed, start, failed::Slowdown{slowdown});
      default:
        break;
    }
    // The warning, start and end boards stand even when an orientation board finds no cell.
    notes_.slowdown_placed(slowdown, placed != BuildErrorCode::orientation_board_cell_taken);
    if (placed != BuildErrorCode::none) return fail(placed, start, failed::Slowdown{slowdown});
    model_.slowdowns.push_back({start, speed, length, slowdown_cells(slowdown).oriented});
    return stop_if_carried(start, slowdown_cells(slowdown).start);
  }

  Outcome read_code_point() {
    const auto [position, value] = read_values<2>();
    refuse_negative(position);
    if (const auto outcome = beyond_cells(position, kRecordReach)) return *outcome;
    const BuildErrorCode placed = place_code_point(model_, position, value);
    if (placed != BuildErrorCode::none) return fail(placed, position, failed::TakenCell{code_point_cell(position)});
    notes_.code_point_placed(position, value);
    return Outcome::next;
  }

  // The row is read into the table record of the station, field by field: a
  // row that fails part of the way leaves what it read.
  Outcome read_station() {
    const int32_t j = station_number_;
    TableRecord& station = model_.table.at(static_cast<size_t>(j));
    const int32_t position = in_.read_i32();
    station.position = position;
    refuse_negative(position);
    if (const auto outcome = beyond_cells(position, kStationReach)) return *outcome;
    if (position % kCellLength != 0) return fail(BuildErrorCode::station_position_not_multiple_of_50, position);

    station.kind = in_.read_u8();
    const int32_t length = in_.read_i32();
    if (length % 100 != 0) {
      return fail(BuildErrorCode::station_length_not_multiple_of_100, position, failed::Value{length});
    }
    station.flag = in_.read_u8();
    station.byte4 = in_.read_u8();
    station.byte3 = in_.read_u8();
    station.word1 = in_.read_i16();
    station.word2 = in_.read_i16();
    station.byte1 = in_.read_u8();
    station.word3 = in_.read_i16();
    station.word4 = in_.read_i16();
    station.word5 = in_.read_i16();
    station.byte2 = in_.read_u8();
    const auto [hour, minute, second] = read_values<3>();
    station.time = pack_time_of_day(hour, minute, second);
    station.text = in_.read_text();

    const StationOutcome placed = place_station(model_, j, length);
    switch (placed.failure) {
      case BuildErrorCode::stop_point_too_early:
        return fail(placed.failure, std::nullopt, failed::Station{j, sign_floor_});
      case BuildErrorCode::station_too_close:
        return fail(placed.failure, position, failed::Station{j, sign_floor_});
      default:
        break;
    }
    notes_.station_placed(station, placed.stop_cell);
    station_number_ = j + 1;
    // The next station would take the record of the lowest sign board text.
    if (station_number_ >= sign_floor_) {
      return fail(BuildErrorCode::too_many_stations, std::nullopt, failed::Station{j, sign_floor_});
    }
    return Outcome::next;
  }

  // ---- after the last record ----

  // The profiles run on to the third cell from the end; the last cells keep
  // what they held.
  void finish() {
    for (Profile* profile : {&speed_, &adhesion_}) {
      do {
        write_in_force(*profile);
      } while (profile->cursor < last_cell() - 2);
    }

    // The references came with the line source; no record of this one is to blame.
    const bool off_grid = std::any_of(std::begin(kKmReferences), std::end(kKmReferences), [this](int index) {
      const TableRecord& reference = model_.table[static_cast<size_t>(index)];
      return reference.start % kCellLength != 0 || reference.end % kCellLength != 0;
    });
    if (off_grid) context_.fail(Failure(BuildErrorCode::km_reference_not_multiple_of_50));
  }

  static constexpr int kKmReferences[] = {kKmReferenceThree, kKmReferenceTwo, kKmReferenceOne};

  // The value in force goes into the cell at the cursor. One that the cell
  // cannot hold is the fault of the row that set it, not of the row at hand.
  void write_in_force(Profile& profile) {
    try {
      profile.write(cell_at(model_, profile.cursor), profile.in_force);
    } catch (InputError& failure) {
      if (profile.in_force_place) failure.place_if_unknown(*profile.in_force_place);
      throw;
    }
    ++profile.cursor;
  }

  int32_t last_cell() const { return model_.last_cell_index(); }

  // Error 15 unless the record's reach lies within the cells: the records end there.
  std::optional<Outcome> beyond_cells(int32_t position, int32_t reach) {
    if (within_cells(model_, position, reach)) return std::nullopt;
    return fail(BuildErrorCode::beyond_cell_array, position, failed::Reach{reach}, Outcome::records_end);
  }

  static void refuse_negative(int32_t position) {
    if (position < 0) {
      throw InputError("position " + std::to_string(position) + " m lies before the start of the route, which is 0");
    }
  }

  // The line source's error 15, carried in, ends the reading at the first
  // signal or slowdown placed: the error is recorded again at this record.
  Outcome stop_if_carried(int32_t position, int64_t cell) {
    if (!context_.error.is_set()) return Outcome::next;
    return fail(context_.error.code, position, failed::Carried{cell});
  }

  ReadingContext& context_;
  RouteModel& model_;
  TrainListener& notes_;
  FieldReader in_;
  std::string field_;         // the keyword field read last
  SourcePlace record_place_;  // where it begins: the record being read
  int32_t sign_floor_;
  int32_t station_number_ = 1;
  // The speed loop never writes the last cell; only the tail can reach it.
  Profile speed_{write_speed, true};
  Profile adhesion_{write_adhesion, false};
};

}  // namespace

TrainReading read_train_source(std::string_view text, int32_t sign_floor, ReadingContext& context) {
  return TrainReader(text, sign_floor, context).read();
}

}  // namespace scenario
