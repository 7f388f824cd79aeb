/*
 * Holds the reference entry for each build error and warning the compiler reports. Each entry has
 * the code, the name a user sees (the error number as text, or a hyphenated name for a warning), a
 * title for warnings, a meaning and a remedy. diagnostic_codes hands out the whole table in its
 * written order. reference_of finds one code's entry and throws std::logic_error when there is
 * none. title_of gives warnings their own title and errors the text of build_error_meaning,
 * because error entries hold no title.
 */
#include "compiler/diagnostic_codes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace scenario {
namespace {

using Code = BuildErrorCode;

// An error entry's code pairs the error with Warning::none, and its title stays empty. title_of
// detects an error by this Warning::none and takes the title from build_error_meaning instead.
constexpr CodeReference error_entry(Code code, std::string_view name, std::string_view meaning,
                                    std::string_view fix) {
  return {{code, Warning::none}, name, {}, meaning, fix};
}

// A warning entry's code pairs Code::none with the warning, so each entry has exactly one side of
// its code set. reference_of compares the whole code, so both sides must match the caller's.
constexpr CodeReference warning_entry(Warning warning, std::string_view name, std::string_view title,
                                      std::string_view meaning, std::string_view fix) {
  return {{Code::none, warning}, name, title, meaning, fix};
}

// Errors come first, named by their number as text, then warnings, named by hyphenated words. The
// table is constexpr and built by the two helpers above, so every entry is fixed at compile time.
// Lookups scan it in this order.
constexpr CodeReference kCodes[] = {
    error_entry(Code::route_too_long, "1",
                "The route length (`lunghezza percorso`) is above 1000000 m, the longest route the compiled files "
                "hold. The reading stops there.",
                "Shorten the line to at most 1000000 m, or make two scenarios of it."),
    error_entry(Code::km_reference_not_multiple_of_50, "2",
                "A kilometre reference's route position or kilometre value is not a multiple of 50. It is found "
                "once the train source has been read, and told at each reference that is off.",
                "Write both as multiples of 50 (km 137+350 is 137350)."),
    error_entry(Code::repetition_start_not_multiple_of_50, "3",
                "The first value of the signal repetition record is not a multiple of 50. The reading stops there.",
                "Write a multiple of 50: the fix-its offer the two nearest."),
    error_entry(Code::repetition_end_not_multiple_of_50, "4",
                "The second value of the signal repetition record is not a multiple of 50. The reading stops there.",
                "Write a multiple of 50, or 0 for no signal repetition: the fix-its offer the two nearest."),
    error_entry(Code::repetition_without_code_system, "5",
                "The signal repetition keyword holds neither 4 nor 9, so it names no code system. The reading stops "
                "there.",
                "Write `ripetizione segnali 4 codici` or `ripetizione segnali 9 codici`."),
    error_entry(Code::sign_board_cell_taken, "6",
                "A sign board (`cartello_indicatore`) falls into a cell that already holds a board or a signal. The "
                "reading stops there. The related place is the record already in the cell.",
                "Move one of the two: a board stands in the cell after its position, so two boards need positions "
                "at least 50 m apart."),
    error_entry(Code::code_point_cell_taken, "7",
                "A code point (`abbattimento`) falls into a cell that is not free. The reading stops there. The "
                "related place is the record already in the cell.",
                "Move the code point to a free cell: it stands in the cell of its own position."),
    error_entry(Code::station_position_not_multiple_of_50, "8",
                "A station's position is not a multiple of 50. The reading stops there.",
                "Write a multiple of 50: the fix-its offer the two nearest."),
    error_entry(Code::station_length_not_multiple_of_100, "9",
                "A station's length is not a multiple of 100. The reading stops there.",
                "Write a multiple of 100: the fix-its offer the two nearest."),
    error_entry(Code::too_many_stations, "10",
                "The stations fill the table records from 1 up and the sign board texts from 80 down: with S sign "
                "boards in the line source, at most 78 - S stations fit.",
                "Write fewer sign boards in the line source, or fewer stations."),
    error_entry(Code::no_code_point_before_signal, "11",
                "The compile adds a code point in one of the two cells before every signal that stands within "
                "1000 m before a slowdown's warning board; both cells were taken.",
                "Move the signal, or free one of the two cells before it."),
    error_entry(Code::no_code_point_before_slowdown, "12",
                "The compile adds code points 250 to 350 m, 550 to 650 m and 900 to 1000 m before a slowdown's start "
                "board, each in the first free cell of its group; every cell of one group was taken.",
                "Move the slowdown, or the records that fill the group."),
    error_entry(Code::no_code_point_along_slowdown, "13",
                "The compile adds a code point every 400 m along a slowdown slower than 110 km/h, and one before the "
                "first signal within 600 m after its end board; no free cell was found for one of them.",
                "Move the slowdown or the signal, or free the cells around the place told."),
    error_entry(Code::beyond_cell_array, "15",
                "A record lies so far past the end of the line that its cells do not exist: its position plus "
                "100 m (800 m for a station) lies beyond the last cell. The records after it are not read; an error "
                "15 of the line source also ends the train source's reading at its first signal or slowdown.",
                "Check the position (a digit too many?) against the route length."),
    error_entry(Code::signal_cell_taken, "16",
                "A signal (`segnale`) falls into a cell that is not free. The reading stops there. The related place "
                "is the record already in the cell.",
                "Move the signal or the record already in its cell: a signal stands in the cell after its "
                "position."),
    error_entry(Code::warning_board_cell_taken, "17",
                "A slowdown that starts above 1500 m gets a warning board in the cell after its start - 1200 m, and "
                "that cell is not free. The reading stops there. The related place is the record already in the "
                "cell.",
                "Move the slowdown, or the record in the warning board's cell."),
    error_entry(Code::start_board_cell_taken, "18",
                "A slowdown's start board falls into a cell that is not free (the cell after its start). The reading "
                "stops there. The related place is the record already in the cell.",
                "Move the slowdown, or the record in its start cell."),
    error_entry(Code::end_board_cell_taken, "19",
                "A slowdown's end board falls into a cell that is not free (the cell after its start + length). The "
                "reading stops there. The related place is the record already in the cell.",
                "Change the slowdown's start or length, or move the record in its end cell."),
    error_entry(Code::orientation_board_cell_taken, "20",
                "A slowdown with orientation boards needs the four cells before its warning board free, and one is "
                "not. The other boards stay placed; the reading stops there. The related place is the record already "
                "in the cell.",
                "Move the slowdown, or the record in the way; or write 0 for its orientation boards."),
    error_entry(Code::speed_board_cell_taken, "21",
                "A speed-limit board (`indicatori_vmax`) falls into a cell that already holds a board. The reading "
                "stops there. The related place is the record already in the cell.",
                "Move one of the two: a board stands in the cell after its position."),
    error_entry(Code::station_too_close, "22",
                "A station starts less than 350 m after the end of the station before it, or stands before it: the "
                "stations fill the table in file order, so they must stand in route order. The related place is the "
                "station before.",
                "Put the stations in route order, with at least 350 m from the end of one to the start of the "
                "next."),
    error_entry(Code::stop_point_too_early, "24",
                "A station ends at 100 m or before, so its stop point would fall in cell 1 or before.",
                "Move the station, or make it shorter, so that it ends beyond 100 m."),
    error_entry(Code::read_failure, "25",
                "A field cannot be read: not a whole number, a number outside its field's width, a text over 65535 "
                "characters, a file that ends inside a record, a negative position, no route length before the "
                "first body record, more than 80 sign boards or mountain sections, a curve past the line plan. The "
                "reading of both sources stops.",
                "Correct the field the caret points at. A record short of values takes them from the next line: "
                "the message then names that line."),
    error_entry(Code::line_source_missing, "101", "The line source file is missing: nothing is read.",
                "Write the line source beside the train source."),
    error_entry(Code::no_general_section, "102",
                "No field of the line source holds `[generale]` before its last field, so nothing in it is read.",
                "Begin the line source with a `[generale]` line (a fix-it inserts it)."),
    error_entry(Code::curve_without_class_or_plan_too_long, "103",
                "A curve keyword holds no class digit 1 to 6, or the curves take the line plan past metre 1000000. "
                "The reading stops there.",
                "Write the curve's class in its keyword (`curvad4`), or end the curves sooner."),
    error_entry(Code::stamp_slot_used, "1250",
                "A record puts a value into cell 1, whose first value the compiler stamps (or sets word 1 of table "
                "record 85). The compile stops with this fatal report and writes no file.",
                "Keep signals and slowdown boards beyond 25 m and code points beyond 75 m."),
    error_entry(Code::identity_code_slot_used, "1251",
                "A record puts a value into cell 1, whose second value holds the route's identity code (or sets the "
                "time of table record 85). The compile stops with this fatal report and writes no file.",
                "Keep signals and slowdown boards beyond 25 m and code points beyond 75 m."),

    warning_entry(Warning::empty_source, "empty-source", "empty source",
                  "The source holds nothing but blanks and line ends.",
                  "Write its records, beginning with `[generale]`; `scenario_tool init` gives a starting point."),
    warning_entry(Warning::byte_order_mark, "byte-order-mark", "UTF-8 byte-order mark",
                  "The file begins with the three bytes of a UTF-8 byte-order mark, which a Windows-1252 source "
                  "reads as text.",
                  "Save the file as Windows-1252, without a byte-order mark (a fix-it removes it)."),
    warning_entry(Warning::utf8_text, "utf8-text", "text written in UTF-8",
                  "A line holds characters written in UTF-8, but sources are Windows-1252: each such character is "
                  "stored as two or three others.",
                  "Save the file as Windows-1252 (a fix-it writes the line's characters as Windows-1252 ones)."),
    warning_entry(Warning::missing_end_header, "missing-end-header", "no [fine] at the end",
                  "The last line is not `[fine]`. The last field of a file is never read as a record, so a record "
                  "there is lost.",
                  "End the source with a `[fine]` line (a fix-it adds it)."),
    warning_entry(Warning::no_general_header, "no-general-header", "no [generale] in the train source",
                  "The train source has no `[generale]` line, so nothing in it is read; the compile says nothing "
                  "else about it.",
                  "Begin the train source with a `[generale]` line (a fix-it inserts it)."),
    warning_entry(Warning::text_before_general, "text-before-general", "a record before [generale]",
                  "A record's keyword or a section header stands before `[generale]`, where nothing is read. A "
                  "title there draws no warning.",
                  "Move the record below `[generale]`, or delete it."),
    warning_entry(Warning::train_source_not_read, "train-source-not-read", "train source not read",
                  "The line source stopped the reading with a build error, so the train source is not read at all. "
                  "The related place is the line source's error.",
                  "Fix the line source's error first."),
    warning_entry(Warning::unknown_keyword, "unknown-keyword", "unknown keyword",
                  "A field where a keyword belongs names no record of this source: it is passed over, and so are "
                  "the values after it.",
                  "Correct the keyword (the fix-it writes the nearest one), or make the line a comment with a `-`."),
    warning_entry(Warning::unknown_header, "unknown-header", "unknown section header",
                  "A section header names no section of this source. Headers only group the records, so nothing "
                  "is lost, but a misspelt header is often a sign of others.",
                  "Write one of the source's headers (the fix-it writes the nearest one)."),
    warning_entry(Warning::header_holds_keyword, "header-holds-keyword", "section header read as a record",
                  "A field in brackets holds a record's keyword, so the reader reads it as that record, with the "
                  "values after it.",
                  "Rename the header, or write the record without brackets."),
    warning_entry(Warning::general_keyword_case, "general-keyword-case", "general keyword in capitals",
                  "Apart from `lunghezza percorso`, the general keywords are recognised in lower case only: this "
                  "one is passed over.",
                  "Write the keyword in lower case (a fix-it does)."),
    warning_entry(Warning::general_record_in_body, "general-record-in-body", "general record in the body",
                  "A general record after the first section header is passed over.",
                  "Move it into the `[generale]` section, before the first other header."),
    warning_entry(Warning::body_record_in_general, "body-record-in-general", "body record in the general section",
                  "A record of the line's body in the `[generale]` section is passed over.",
                  "Move it after the first section header."),
    warning_entry(Warning::other_source_record, "other-source-record", "record of the other source",
                  "A record of the train source written in the line source, or the other way round, has no effect.",
                  "Move it to the source it belongs to."),
    warning_entry(Warning::extra_value, "extra-value", "a value too many",
                  "A record has more values on its line than it takes: the extra value is read where a keyword "
                  "belongs, and passed over.",
                  "Delete the value too many, or check that none is missing before it."),
    warning_entry(Warning::value_without_keyword, "value-without-keyword", "a line that begins with a value",
                  "A line begins with a number where a keyword belongs: it is passed over.",
                  "Write the record's keyword before its values, or join the values to the record they belong to."),
    warning_entry(Warning::short_record, "short-record", "a record short of values",
                  "A record has fewer values on its line than it takes: its reading ran on into a later line and "
                  "took fields from there, so that line's record is lost as well. The related place is that line.",
                  "Write every value of the record; an empty field reads as 0."),
    warning_entry(Warning::out_of_order, "out-of-order", "records out of order",
                  "Gradients, curves, mountain sections, speed rows and adhesion rows stand in ascending order of "
                  "position, each kind on its own. One out of order, or at the same position as the one before, is "
                  "not refused, but takes effect where the one before left off, not at its own position. The related "
                  "place is the record before it.",
                  "Move the record to its place in route order."),
    warning_entry(Warning::overlapping_curves, "overlapping-curves", "overlapping curves",
                  "A curve starts before the previous one ends, so it turns only from where that one ended. The "
                  "related place is the previous curve.",
                  "Shorten the earlier curve, or start this one later."),
    warning_entry(Warning::first_row_not_at_zero, "first-row-not-at-zero", "first row not at 0",
                  "The first speed or adhesion row stands after 0 m: the cells before it get 0 (a speed limit of "
                  "0 km/h, an adhesion of 0).",
                  "Write a row at 0 before it."),
    warning_entry(Warning::off_grid, "off-grid", "position off the 50 m cells",
                  "A position, start, end or length is not a multiple of 50. The route is kept in cells of 50 m, so "
                  "the record lands in the nearest cell, not where it is written.",
                  "Write a multiple of 50: the fix-its offer the two nearest."),
    warning_entry(Warning::speed_step, "speed-step", "speed off the 5 km/h steps",
                  "The cells and the speed-limit boards keep speeds in steps of 5 km/h; this speed is rounded.",
                  "Write a multiple of 5: the fix-its offer the two nearest."),
    warning_entry(Warning::value_out_of_range, "value-out-of-range", "a value a cell cannot keep",
                  "A gradient outside -100 to 155, an adhesion outside 0 to 255, or stripes that are not a digit 0 "
                  "to 9: the cell keeps another value than the one written.",
                  "Write a value within the range."),
    warning_entry(Warning::past_line_end, "past-line-end", "record past the end of the line",
                  "A record starts, or reaches, past the end of the line: it lies in the run-out beyond the route.",
                  "Check the position against the route length."),
    warning_entry(Warning::km_references_cleared, "km-references-cleared", "kilometre references cleared",
                  "Two kilometre references share the greatest route position, which leaves all three references "
                  "cleared. The related place is the other reference.",
                  "Give the references distinct route positions."),
    warning_entry(Warning::train_reading_ended, "train-reading-ended", "train source read no further",
                  "The line source's error 15 ends the train source's reading at its first signal or slowdown: the "
                  "records after it are not read. The related place is the line source's error.",
                  "Fix the line source's error 15."),
    warning_entry(Warning::no_speed_rows, "no-speed-rows", "no speed rows",
                  "The train source has no `velocita` row: every cell gets the speed limit 0.",
                  "Write the line speeds as `velocita` rows, the first at 0."),
    warning_entry(Warning::no_adhesion_rows, "no-adhesion-rows", "no adhesion rows",
                  "The train source has no `aderenza` row: every cell gets the adhesion 0.",
                  "Write the adhesion as `aderenza` rows, the first at 0."),
    warning_entry(Warning::no_stations, "no-stations", "no stations",
                  "The train source has no `stazione` record.",
                  "Write the stations as `stazione` records in a `[stazioni]` section, in route order."),
    warning_entry(Warning::text_after_end, "text-after-end", "text after [fine]",
                  "A crew sheet is read up to its `[fine]` line; what stands after it is not read.",
                  "Move the text above `[fine]`, or delete it."),
    warning_entry(Warning::value_too_wide, "value-too-wide", "a crew sheet value wider than its cell",
                  "A text of the crew sheet is wider than the cell of the paper that shows it, and is cut.",
                  "Write a shorter text; the message shows where it is cut."),
    warning_entry(Warning::notes_line_dropped, "notes-line-dropped", "a notes line left out",
                  "A line of the crew sheet's notes reads as the end of a scenario text file would, so it is left "
                  "out of the notes.",
                  "Write the line otherwise."),
    warning_entry(Warning::cut_on_paper, "cut-on-paper", "a value the papers cannot show",
                  "A value taken from the sources (a station's name, a kilometre reading, the line speeds of a "
                  "stretch) is wider than its cell on the train card or the slowdown order, or the card has room "
                  "for one of several: it is cut, or shown as none.",
                  "Give the value the papers should show in the crew sheet, as the message says."),
    warning_entry(Warning::value_unused, "value-unused", "a crew sheet value no row takes",
                  "A value of the crew sheet names a position, a line point or a slowdown that no row of the papers "
                  "has, so it is passed over.",
                  "Give the position of a station or line point, or the number of a slowdown of the train source."),
    warning_entry(Warning::approach_codes_replaced, "approach-codes-replaced", "approach codes written over",
                  "A signal's or station's approach codes go into cells whose approach code an earlier signal or "
                  "station wrote, and differ from it. The format writes approach codes whatever a cell holds, so the "
                  "later record's codes replace the earlier one's without a build error; both records are named.",
                  "Move one of the two so that their approach cells (100 to 400 m before a signal's cell, 100 to "
                  "250 m before a station's end) no longer meet, or leave it if the later codes are meant."),
    warning_entry(Warning::stop_point_over_marker, "stop-point-over-marker", "a stop point written over a marker",
                  "A station's stop point goes into a cell where an earlier record put a signal, a board, a code "
                  "point or a code-off point, which is lost from the compiled cells.",
                  "Move the station, or the record it writes over, so that they take different cells."),
    warning_entry(Warning::record_kept_once, "record-kept-once", "a once-only record written again",
                  "A record that keeps one value for the whole scenario (route length, a kilometre reference, a "
                  "background, signal repetition, number of cars, braked mass, clock, sand) is written a second "
                  "time: only the last is kept.",
                  "Delete the record that is not meant."),
    warning_entry(Warning::slowdown_end_lost, "slowdown-end-lost", "a slowdown's end board lost",
                  "A slowdown is so short that its end board falls in its start board's cell, where the start board "
                  "replaces it: the slowdown has no end board.",
                  "Make the slowdown at least 50 m long, so that its end board has a cell of its own."),
    warning_entry(Warning::curve_too_fast, "curve-too-fast", "line speed above what a curve allows",
                  "The fastest line speed limit in force through a curve is above what its class allows by the "
                  "cant-and-deficiency rule of docs/railway_checks.md (V = √(R × (160 mm + 100 mm) / "
                  "11.8) km/h). Told only with the route plan.",
                  "Lower the line speed limit through the curve to the speed offered, or use a curve class of a "
                  "larger radius."),
    warning_entry(Warning::speed_board_unlike_line, "speed-board-unlike-line", "a speed board unlike the line speed",
                  "A speed-limit indicator board shows none of the speeds of the line speed limit that starts "
                  "within 300 m of it, or, where none starts that near, of the one in force where it stands.",
                  "Make one of the board's speeds that of the line speed limit, or move the board to where that "
                  "limit starts."),
    warning_entry(Warning::slowdown_not_slower, "slowdown-not-slower", "a slowdown that slows nothing",
                  "A slowdown's speed is no lower than the fastest line speed limit in force along it, so a train "
                  "need not slow down for it.",
                  "Lower the slowdown's speed below the line speed limit, or delete the slowdown."),
    warning_entry(Warning::overlapping_slowdowns, "overlapping-slowdowns", "overlapping slowdowns",
                  "Two slowdowns' stretches (from the start for the length) overlap; told at the later one, naming "
                  "the earlier.",
                  "Make them one slowdown, or move one so that it starts after the other ends."),
    warning_entry(Warning::timetable_backwards, "timetable-backwards", "station times going backwards",
                  "A station is timed earlier than the timed station before it along the route.",
                  "Correct the station's time (columns 14 to 16 of its row) or the one before it."),
    warning_entry(Warning::run_too_short, "run-too-short", "a run shorter than a train needs",
                  "The time between two timed stations is less than the least running time of the train of "
                  "docs/railway_checks.md (its rates set with --accel and --brake) plus the stop at the end; the "
                  "warning gives the least time and the shortfall.",
                  "Give the run at least the time told, by a later time at the second station or an earlier one at "
                  "the first."),
    warning_entry(Warning::no_line_source, "no-line-source", "no line source beside the train source",
                  "Only in an editor: a train source is checked together with the line source of its folder "
                  "(`line.txt` beside `train.txt`, or `<name>_linea.txt` beside `<name>_<train>-.txt`), whose cells it "
                  "needs; there is none, so the train source is not checked.",
                  "Write or open the line source in the same folder."),
};

}  // namespace

// The span views the static table, so it stays valid for the whole run and keeps the written
// order.
std::span<const CodeReference> diagnostic_codes() { return kCodes; }

// A linear scan that compares the whole code, error and warning together. With two entries for one
// code, the first would be returned.
const CodeReference& reference_of(DiagnosticCode code) {
  const auto found = std::find_if(std::begin(kCodes), std::end(kCodes),
                                  [code](const CodeReference& reference) { return reference.code == code; });
  if (found == std::end(kCodes)) {
    // The error side is shown through number_of, and the warning side as its enumerator's integer
    // value.
    throw std::logic_error("a diagnostic code without an entry: error " + std::to_string(number_of(code.error)) +
                           ", warning " + std::to_string(static_cast<int>(code.warning)));
  }
  return *found;
}

std::string_view title_of(const CodeReference& reference) {
  // Error entries carry an empty title, so the error's meaning from build_error_meaning stands in
  // for it.
  return reference.code.warning == Warning::none ? build_error_meaning(reference.code.error) : reference.title;
}

}  // namespace scenario
