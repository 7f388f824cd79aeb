/*
 * Checks the line source's records as they are read and warns wherever the author's text is not
 * what the compile will make of it. The field handlers decide for each keyword field whether it
 * selects a record, is passed over, or must be named with a warning that says why it is not read.
 * The record handlers note what was read into the shared record store. They compare each body
 * record with the previous one of its kind, kept in a per-kind Earlier, for order, overlap, grid
 * and route-end problems. The kilometre references are compared only once all of them have been
 * read, in km_references_read.
 */
#include "compiler/line_checks.h"

#include <algorithm>
#include <array>
#include <vector>

#include "compiler/arithmetic.h"
#include "compiler/cell_rules.h"
#include "compiler/value_codecs.h"
#include "source/field_reader.h"
#include "source/windows1252.h"

namespace scenario {
namespace {

// Builds the list a did-you-mean suggestion draws from for an unknown line keyword: the body
// keywords first, then the general ones.
std::vector<std::string_view> joined(std::span<const std::string_view> a, std::span<const std::string_view> b) {
  std::vector<std::string_view> all(a.begin(), a.end());
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

const std::vector<std::string_view>& line_keywords() {
  // Built once on first use and kept for every later call.
  static const std::vector<std::string_view> all = joined(kLineBodyKeywords, kLineGeneralKeywords);
  return all;
}

// Maps each general record to the setting it writes. signal_repetition leaves the switch and
// reaches the final return, which also covers any value not listed.
Setting setting_of(LineGeneralRecord record) {
  switch (record) {
    case LineGeneralRecord::route_length:
      return Setting::route_length;
    case LineGeneralRecord::km_reference_three:
      return Setting::km_reference_three;
    case LineGeneralRecord::km_reference_two:
      return Setting::km_reference_two;
    case LineGeneralRecord::km_reference_one:
      return Setting::km_reference_one;
    case LineGeneralRecord::background_one:
      return Setting::background_one;
    case LineGeneralRecord::background_two:
      return Setting::background_two;
    case LineGeneralRecord::background_three:
      return Setting::background_three;
    case LineGeneralRecord::signal_repetition:
      break;
  }
  return Setting::signal_repetition;
}

}  // namespace

LineChecks::LineChecks(SourceChecks& shared, const RouteModel& model)
    : RecordChecks(shared, model, SourceFile::line, kLineHeaders) {}

// ---- fields where a keyword belongs ----

void LineChecks::general_field(const std::string& field, SourcePlace place, bool selects) {
  if (selects) {
    fields_.selects(field, place, true);
    // Each general record keeps one value: a later one replaces it.
    for (const LineGeneralKeyword& keyword : kLineGeneralRecords) {
      // Each general keyword whose pattern selects the field notes one read of its setting,
      // carrying the keyword field as written.
      if (keyword.match.selects(field)) note_read(shared_.records.settings, SettingRead{setting_of(keyword.record), fields_.keyword()});
    }
  } else {
    unread_field(field, place, /*in_general_section=*/true);
  }
}

void LineChecks::body_field(const std::string& field, SourcePlace place, bool selects, bool passed_over) {
  // A passed-over field is still handed to fields_, with selects false, so it draws no warning.
  // Only a field that neither selects nor is passed over is named.
  if (selects || passed_over) {
    fields_.selects(field, place, selects);
  } else {
    unread_field(field, place, /*in_general_section=*/false);
  }
}

void LineChecks::unread_field(const std::string& field, SourcePlace place, bool in_general_section) {
  // A field that fields_ does not ask to have named gets no warning at all.
  if (!fields_.needs_naming(field, place)) return;
  const std::string shown = cp1252_to_utf8(field);
  // Tested first: a field that names a general record in the general section and yet did not
  // select is reported as a case problem. The offered rewrite of field 0 uses the closest general
  // keyword, or the field in lower case when no keyword is close.
  if (names_line_general_record(field) && in_general_section) {
    const auto keyword = closest_keyword(field, kLineGeneralKeywords);
    const std::string lower = keyword ? std::string(*keyword) : lower_case(shown);
    return fields_.warn_and_pass_line(
        Warning::general_keyword_case,
        quoted(shown) + " is not read: apart from " + quoted(kRouteLengthKeyword) +
            ", the general keywords are recognised in lower case only",
        place, rewriting(Rewrite{Rewrite::Where::field, 0, {lower}}, "write " + quoted(lower)));
  }
  // Reached only outside the general section, since the general-section case above has already
  // returned.
  if (names_line_general_record(field)) {
    return fields_.warn_and_pass_line(Warning::general_record_in_body,
                                      "a " + shown +
                                          " record after the first section header is not read: general records "
                                          "belong in the " +
                                          std::string(kGeneralHeader) + " section",
                                      place);
  }
  if (names_line_body_record(field) && in_general_section) {
    return fields_.warn_and_pass_line(Warning::body_record_in_general,
                                      "a " + shown + " record in the " + std::string(kGeneralHeader) +
                                          " section is not read: the records of the line belong after the first "
                                          "section header",
                                      place);
  }
  // A train source keyword is recognised in either section.
  if (names_train_record(field)) {
    return fields_.warn_and_pass_line(
        Warning::other_source_record,
        "\"" + shown + "\" is a record of the train source and has no effect in the line source", place);
  }
  // Anything else gets the unknown-keyword warning, with a suggestion drawn from both line keyword
  // lists.
  fields_.warn_and_pass_line(Warning::unknown_keyword, "unknown keyword \"" + shown + "\": the line is passed over",
                             place, did_you_mean(field, line_keywords()));
}

// ---- general section ----

void LineChecks::km_reference(int record, int32_t position, int32_t value) {
  // Records kKmReferenceThree and the two after it fill slots 0 to 2. A later record of the same
  // number replaces the earlier one, and at() throws for any other number.
  shared_.km_references.at(static_cast<size_t>(record - kKmReferenceThree)) =
      KmReferenceRecord{fields_.place(), fields_.keyword(), position, value};
}

void LineChecks::km_references_read() {
  // Two references sharing the greatest route position leave none in force.
  std::array<int64_t, 3> positions{};
  // An absent reference counts as position 0.
  for (size_t i = 0; i < 3; ++i) positions[i] = shared_.km_references[i] ? shared_.km_references[i]->position_m : 0;
  // When the positions add up to 0, as when no reference is present, nothing is compared.
  if (positions[0] + positions[1] + positions[2] == 0) return;
  const int64_t greatest = std::max({positions[0], positions[1], positions[2]});
  const std::optional<KmReferenceRecord>* first = nullptr;
  // The first reference at the greatest position becomes the related place. The second one found
  // there gives the one warning and ends the loop. For positions 500, 800 and 800, the warning
  // falls on the third slot and points back to the second.
  for (const auto& reference : shared_.km_references) {
    if (!reference || reference->position_m != greatest) continue;
    if (first == nullptr) {
      first = &reference;
      continue;
    }
    Said said;
    said.related.push_back({{SourceFile::line, (*first)->place}, "the reference at the same route position"});
    shared_.warn(Warning::km_references_cleared, SourceFile::line, reference->place,
                 "this kilometre reference shares the greatest route position, " + metres(greatest) +
                     ", with the one on line " + std::to_string((*first)->place.line) +
                     ": all three references are then cleared",
                 said);
    return;
  }
}

// ---- body records ----

Said LineChecks::earlier_one(const Earlier& earlier, int32_t position, std::optional<int32_t> cell) const {
  Said said = located(position, cell);
  said.related.push_back({{SourceFile::line, earlier.place}, "the one at " + metres(earlier.start_m) + ", earlier in the file"});
  return said;
}

void LineChecks::check_order(std::optional<Earlier>& earlier, const std::string& kind, int32_t start, int64_t end,
                             std::optional<int32_t> cell) {
  // Only a strictly smaller start counts as out of order. Equal starts pass here, and gradients
  // test those on their own before calling this.
  if (earlier && start < earlier->start_m) {
    warn(Warning::out_of_order,
         record_at(start) + " follows one at " + metres(earlier->start_m) + " (line " +
             std::to_string(earlier->place.line) + "): " + kind + " must stand in ascending order of position",
         earlier_one(*earlier, start, cell));
  }
  // The current record becomes the earlier one whether or not it warned, so each record is
  // compared with its immediate predecessor only.
  earlier = Earlier{fields_.place(), start, end};
}

void LineChecks::gradient(int32_t position, int32_t gradient) {
  const auto cell = static_cast<int32_t>(cell_of_position(position));
  // Two gradients in one cell fight over it as much as two in the wrong order.
  if (gradient_ && position == gradient_->start_m) {
    warn(Warning::out_of_order,
         record_at(position) + " stands at the same position as the one on line " +
             std::to_string(gradient_->place.line) + ": gradients must stand in ascending order of position",
         earlier_one(*gradient_, position, cell));
  }
  check_order(gradient_, "gradients", position, position, cell);
  // The 1 is the value number of the position in the record, so the warning can point at that
  // value.
  check_off_grid("position", 1, position, position, cell);
  check_past_end(position, position, cell);
  // The message shows what stored_gradient and gradient_per_mille make of the value, the same
  // codecs the compile stores it with.
  if (gradient < -100 || gradient > 155) {
    warn(Warning::value_out_of_range,
         "gradient " + std::to_string(gradient) + " lies outside -100 to 155: it is stored plus 100 in one byte and " +
             "reads as " + std::to_string(gradient_per_mille(stored_gradient(gradient))),
         located(position, cell));
  }
}

void LineChecks::curve(int32_t start, int32_t length, int32_t curve_class) {
  note_read(shared_.records.curves, CurveRead{start, length, curve_class});
  // The end is summed in 64 bits, so a start and a length near the int32 limit cannot overflow.
  const int64_t end = int64_t{start} + length;
  // A curve overlaps when its start lies in the previous curve's half-open span from start_m to
  // end_m. A curve that starts exactly at the previous end passes. Only the curve just before is
  // compared.
  if (curve_ && start >= curve_->start_m && start < curve_->end_m) {
    Said said = located(start);
    said.related.push_back({{SourceFile::line, curve_->place}, "the curve it overlaps"});
    warn(Warning::overlapping_curves,
         record_at(start) + " overlaps the curve on line " + std::to_string(curve_->place.line) + ", which runs to " +
             metres(curve_->end_m) + ": curves must not overlap",
         said);
  }
  // Curves take no cell, so their order and route-end warnings carry none.
  check_order(curve_, "curves", start, end, std::nullopt);
  check_past_end(start, end, std::nullopt);
}

void LineChecks::mountain(const MountainSection& section) {
  const auto cell = static_cast<int32_t>(cell_of_position(section.start_m));
  check_order(mountain_, "mountain sections", section.start_m, section.end_m, cell);
  check_off_grid("start", 1, section.start_m, section.start_m, cell);
  // The end is tested as value 2 but located at the start's cell, so both warnings point to where
  // the section begins.
  check_off_grid("end", 2, section.end_m, section.start_m, cell);
  check_past_end(section.start_m, section.end_m, cell);
}

void LineChecks::speed_board_placed(const SpeedBoard& board) {
  note_read(shared_.records.speed_boards, board);
  const int32_t position = board.position_m;
  const int32_t cell = speed_board_cell(position);
  placed_at(position, cell);
  // The s set's speeds are values 2 to 4 of the record, the d set's 6 to 8.
  for (const auto& [speeds, first_field] : {std::pair{board.s_speeds, 2}, std::pair{board.d_speeds, 6}}) {
    for (size_t i = 0; i < speeds.size(); ++i) {
      if (speeds[i] % 5 == 0) continue;
      return check_speed_step(first_field + static_cast<int>(i), speeds[i], "the board keeps", position, cell);
    }
  }
  for (const int16_t stripes : {board.s_stripes, board.d_stripes}) {
    // Both sets share one number, 10 x s + d, so each must be one digit. The first value out of
    // range warns and ends the checks.
    if (stripes < 0 || stripes > 9) {
      warn(Warning::value_out_of_range,
           "stripes " + std::to_string(stripes) + " is not a digit 0 to 9: the board keeps both sets' stripes " +
               "in one number, 10 x s + d",
           located(position, cell));
      return;
    }
  }
}

void LineChecks::sign_board_placed(int32_t position) {
  note_read(shared_.records.sign_boards, position);
  placed_at(position, sign_board_cell(position));
}

}  // namespace scenario
