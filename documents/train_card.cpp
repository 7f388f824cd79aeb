/*
 * Builds the train card as text lines. Station rows come from the scenario facts with their
 * timetable times, and line-point rows come from the crew sheet; they are merged and sorted by
 * position. Kilometre readings and line speeds are then filled in by position, and the sheet's row
 * overrides are applied last, so they replace any computed value. Each page is a framed header
 * followed by kTimetableRowsPerPage grid rows, padded with empty rows. Anything the card cannot
 * show becomes a notice instead of stopping the build.
 */
#include "documents/train_card.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "documents/page_text.h"

namespace scenario {
namespace {

// Widths of the timetable cells, between the rules at columns 3, 9, 15, 49,
// 65, 69, 76 and 96.
constexpr size_t kSpeedWidth = 5;
constexpr size_t kTrackWidth = 5;
// Together with kKilometreWidth, the kilometre, track and locality widths fill the 33 columns
// between the rules at 15 and 49; empty_timetable_line relies on that sum.
constexpr size_t kLocalityWidth = 21;
constexpr size_t kTimesWidth = 15;
constexpr size_t kMarginWidth = 3;
constexpr size_t kSymbolWidth = 19;
constexpr size_t kTimeWidth = 5;

// The running line passes every row at column 25.
constexpr std::string_view kPlainTrack = "  |  ";

// One grid row, kept as unfitted cell text until timetable_line fits each cell. position_m is the
// key by which line points, kilometre readings, speeds and overrides find their row.
struct TimetableRow {
  int32_t position_m = 0;
  bool station = false;  // names of stations start at column 30, of other line points at 29
  std::string name;
  std::string max_speed;  // digits, or empty
  std::string running_speed;
  std::string km;  // "137.314", or empty
  std::string track{kPlainTrack};
  std::string arrival;  // five characters, or empty
  std::string departure;
  std::string passing;
  std::string margin;
  std::string symbol;
  // When set, the row ends with one blank after its last rule.
  bool closing_blank = false;
};

// Appends a notice of the given kind, place and message, with its other fields left empty.
void tell(DocumentNotices& notices, NoticeKind kind, std::optional<SourcePlace> place, std::string message) {
  notices.push_back({false, place, std::move(message), {}, {}, kind});
}

// Times from the timetable: the departure at the first station, the arrival
// at the last, both at a stop (the arrival one stop time before the
// departure), and the time alone where the train runs through.
void set_times(TimetableRow& row, const StationFact& station, bool first, bool last) {
  // A zero scheduled time leaves all three time cells blank, so a time of exactly midnight would
  // not show either.
  if (station.scheduled_s == 0) return;
  const std::string scheduled = clock_text_of_day(station.scheduled_s);
  // The first and last stations are tested before stop_s, so a stop time given at either end is
  // never shown.
  if (first) {
    row.departure = scheduled;
  } else if (last) {
    row.arrival = scheduled;
  } else if (station.stop_s > 0) {
    // Widened to 64 bits before subtracting. For example, 8*3600+600 with a 60 s stop gives an
    // arrival 60 s earlier and the departure at the scheduled time.
    row.arrival = clock_text_of_day(int64_t{station.scheduled_s} - station.stop_s);
    row.departure = scheduled;
  } else {
    row.passing = scheduled;
  }
}

// Data names are cut silently except for a notice; the notice has no source place because the name
// comes from the facts, not from the sheet.
std::string station_row_name(const StationFact& station, DocumentNotices& notices) {
  const std::string name = card_station_name(station.name);
  // Counts characters, not bytes, so a multi-byte letter such as the À of a UTF-8 name counts
  // once.
  if (character_count(name) <= kStationNameWidth) return name;
  const std::string cut = cut_to(name, kStationNameWidth);
  tell(notices, NoticeKind::cut_on_paper, std::nullopt,
       "station \"" + station.name + "\" at " + std::to_string(station.position_m) + " m is wider than the " +
           std::to_string(kStationNameWidth) + " characters of the card's locality cell: it is cut to \"" + cut +
           "\"; give the card a shorter name with \"nome\" in the crew sheet");
  return cut;
}

std::vector<TimetableRow> station_and_point_rows(const ScenarioFacts& facts, const CrewSheet& sheet,
                                                 DocumentNotices& notices) {
  std::vector<TimetableRow> rows;
  const size_t count = facts.stations.size();
  for (size_t i = 0; i < count; ++i) {
    const StationFact& station = facts.stations[i];
    TimetableRow row;
    row.position_m = station.position_m;
    row.station = true;
    row.name = station_row_name(station, notices);
    set_times(row, station, i == 0, i + 1 == count);
    rows.push_back(std::move(row));
  }
  // A line point at a position already taken is dropped, because every later pass finds rows by
  // position and would only ever reach the first.
  for (const LinePoint& point : sheet.points) {
    const auto taken = std::find_if(rows.begin(), rows.end(),
                                    [&](const TimetableRow& row) { return row.position_m == point.position_m; });
    if (taken != rows.end()) {
      tell(notices, NoticeKind::value_unused, point.place,
           std::string(taken->station ? "station \"" : "line point \"") + taken->name + "\" stands at " +
               std::to_string(point.position_m) +
               " m already, and a row's values are given by its position: this line point is passed over");
      continue;
    }
    TimetableRow row;
    row.position_m = point.position_m;
    row.name = point.name;
    rows.push_back(std::move(row));
  }
  // The stable sort keeps the facts' order for equal positions. Only stations can tie, since
  // points at a taken position were dropped above.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TimetableRow& a, const TimetableRow& b) { return a.position_m < b.position_m; });
  return rows;
}

void set_km_readings(std::vector<TimetableRow>& rows, const ScenarioFacts& facts, DocumentNotices& notices) {
  for (TimetableRow& row : rows) {
    const auto reading = km_reading_m(facts, row.position_m);
    // Positions with no reading keep a blank kilometre cell.
    if (!reading) continue;
    const std::string text = km_reading_text(*reading);
    // A reading too wide for the cell is left out entirely rather than cut, because a truncated
    // reading would be a wrong number.
    if (text.size() > kKilometreWidth) {
      tell(notices, NoticeKind::cut_on_paper, std::nullopt,
           "the kilometre reading " + text + " at " + std::to_string(row.position_m) + " m is wider than the " +
               std::to_string(kKilometreWidth) +
               " characters of the card's kilometre cell: the row shows none; give it with \"progressiva\" in the "
               "crew sheet");
      continue;
    }
    row.km = text;
  }
}

// A row shows the line speed from it up to the next row when the speed
// changes on that stretch (the first row always): the speed the last change
// sets. A change undone before the next row would not show, so it is told.
void set_speeds(std::vector<TimetableRow>& rows, const ScenarioFacts& facts, DocumentNotices& notices) {
  const std::vector<LineChange>& changes = facts.speed_limits_kmh;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int64_t from = rows[i].position_m;
    const bool last = i + 1 == rows.size();
    const int64_t to = last ? INT64_MAX : int64_t{rows[i + 1].position_m};
    std::vector<LineChange> on_stretch;
    for (const LineChange& change : changes) {
      // The stretch is half-open: a change exactly at the next row's position belongs to that row.
      if (change.from_m >= from && change.from_m < to) on_stretch.push_back(change);
    }
    if (on_stretch.empty() && i != 0) continue;
    // Only the first row can get here with no change on its stretch; it shows the speed in force
    // at its own position. Otherwise the speed shown is the one in the change list's last entry on
    // the stretch.
    const int32_t speed = on_stretch.empty() ? value_at(changes, from) : on_stretch.back().value;
    // A speed of zero or less leaves both speed cells blank. The running speed starts equal to the
    // maximum until an override changes it.
    if (speed > 0) {
      rows[i].max_speed = std::to_string(speed);
      rows[i].running_speed = rows[i].max_speed;
    }
    if (on_stretch.size() > 1) {
      std::vector<std::string> speeds;
      for (const LineChange& change : on_stretch) {
        speeds.push_back(std::to_string(change.value) + " km/h from " + std::to_string(change.from_m) + " m");
      }
      std::string listed;
      // Joins the list as "a, b and c"; two items give "a and b".
      for (size_t k = 0; k < speeds.size(); ++k) {
        if (k > 0) listed += k + 1 == speeds.size() ? " and " : ", ";
        listed += speeds[k];
      }
      tell(notices, NoticeKind::cut_on_paper, std::nullopt,
           "between the row at " + std::to_string(from) + " m and " +
               (last ? std::string("the end of the route") : "the next row") + " the line speed is " + listed +
               ": the card shows only the last; a line point (\"punto\") where a speed changes gives it a row");
    }
  }
}

// Places the override text at its column inside the five-column track cell. For example, a
// track_column two past kTrackFirstColumn with text "x" becomes two blanks then "x", fitted to
// five.
std::string track_text(const RowOverride& override) {
  std::string track(kTrackWidth, ' ');
  const size_t at = static_cast<size_t>(override.track_column - kTrackFirstColumn);
  return fit(track.substr(0, at) + override.text, kTrackWidth);
}

// Overrides run after all computed values, so they win. Each one changes only the single row at
// its position.
void apply_overrides(std::vector<TimetableRow>& rows, const CrewSheet& sheet, DocumentNotices& notices) {
  for (const RowOverride& override : sheet.rows) {
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const TimetableRow& r) { return r.position_m == override.position_m; });
    if (row == rows.end()) {
      tell(notices, NoticeKind::value_unused, override.place,
           "no station or line point stands at " + std::to_string(override.position_m) +
               " m, so no row of the card takes this value: it is passed over");
      continue;
    }
    switch (override.value) {
      case RowValue::name:
        row->name = override.text;
        // Only station names are held to kStationNameWidth here; a line point's name is limited
        // only by the locality cell's fit.
        if (row->station && character_count(row->name) > kStationNameWidth) {
          row->name = cut_to(override.text, kStationNameWidth);
          tell(notices, NoticeKind::value_too_wide, override.place,
               "a station's name on the card holds " + std::to_string(kStationNameWidth) + " characters: \"" +
                   override.text + "\" is cut to \"" + row->name + "\"");
        }
        break;
      case RowValue::km:
        row->km = override.text;
        break;
      case RowValue::track:
        row->track = track_text(override);
        break;
      case RowValue::max_speed:
        row->max_speed = override.text;
        break;
      case RowValue::running_speed:
        row->running_speed = override.text;
        break;
      // A row shows either a passing time or its arrival and departure.
      case RowValue::arrival:
        // An arrival override keeps any departure already on the row, so a stop can be built from
        // two separate overrides.
        row->arrival = override.text;
        row->passing.clear();
        break;
      case RowValue::departure:
        row->departure = override.text;
        row->passing.clear();
        break;
      case RowValue::passing:
        row->passing = override.text;
        row->arrival.clear();
        row->departure.clear();
        break;
      case RowValue::margin:
        row->margin = override.text;
        break;
      case RowValue::symbol:
        row->symbol = override.text;
        break;
      case RowValue::closing_blank:
        row->closing_blank = true;
        break;
    }
  }
}

// A speed is shown one blank in from the left rule, and an empty speed gives five blanks.
std::string speed_cell(const std::string& speed) {
  return speed.empty() ? fit("", kSpeedWidth) : fit(" " + speed, kSpeedWidth);
}

std::string times_cell(const TimetableRow& row) {
  // The passing time sits five blanks in. Otherwise the cell is 1 + 5 + 3 + 5 + 1 = 15 columns:
  // each time is right-aligned in five, with three blanks between them.
  if (!row.passing.empty()) return fit("     " + row.passing, kTimesWidth);
  return " " + right_aligned(row.arrival, kTimeWidth) + "   " + right_aligned(row.departure, kTimeWidth) + " ";
}

std::string symbol_cell(const std::string& symbol) {
  const std::string shown = cut_to(symbol, kSymbolWidth);
  // Centres the symbol with (19 - n) / 2 leading blanks; a five-character symbol gets seven, and
  // fit pads the rest.
  return fit(std::string((kSymbolWidth - character_count(shown)) / 2, ' ') + shown, kSymbolWidth);
}

std::string timetable_line(const TimetableRow& row) {
  // Where the train stops, dots lead from the name to the times.
  const bool stops = !row.arrival.empty() && !row.departure.empty();
  // After seven kilometre and five track columns, this indent puts a station's name at column 30
  // and a point's name at 29. The track's "|" lands at column 25.
  const std::string locality = (row.station ? "  " : " ") + row.name;
  std::string line = "  |";
  line += speed_cell(row.max_speed) + "|";
  line += speed_cell(row.running_speed) + "|";
  line += right_aligned(row.km, kKilometreWidth) + fit(row.track, kTrackWidth) +
          fit(locality, kLocalityWidth, stops ? '.' : ' ') + "|";
  line += times_cell(row) + "|";
  line += fit(row.margin, kMarginWidth) + "|";
  // A fixed cell with no data, between the rules at 69 and 76.
  line += "  /   |";
  line += symbol_cell(row.symbol) + "|";
  if (row.closing_blank) line += ' ';
  return line;
}

// A row past the last one of the timetable, on its last page.
std::string empty_timetable_line() {
  // Uses the same widths as timetable_line, so the rules of padded rows line up with real ones.
  return "  |" + fit("", kSpeedWidth) + "|" + fit("", kSpeedWidth) + "|" +
         fit("", kKilometreWidth + kTrackWidth + kLocalityWidth) + "|" + fit("", kTimesWidth) + "|" +
         fit("", kMarginWidth) + "|  /   |" + fit("", kSymbolWidth) + "|";
}

struct CardHeader {
  std::string region;
  std::string train_number;
  std::string composition;
  std::string braked_mass_percent;
  std::string first_station;
  std::string last_station;
  std::string card_end;
  std::string validity;
  std::string attached_name;
  std::string attached_code;
  std::string classification;
  std::string braked_mass;
};

// Writes 17 lines: two blanks and fifteen framed lines. Those 17, plus 11 rows, the closing rule
// and a blank, make up kTrainCardPageLines = 30, so changing any of these counts means changing
// that constant too.
void add_header(LineBuffer& lines, const CardHeader& h, int page, int pages) {
  // The count uses the total number of sheets, which can be larger than the pages written here.
  const std::string sheet_count = "     Scheda n° " + std::to_string(page) + "/" + std::to_string(pages);
  lines.add("");
  lines.add("");
  lines.add("  ___________________      ___________________                           _______________________");
  lines.add(" |  Fascicolo Linee  |    |      Treno        |                         | Sigla di Composizione |");
  lines.add(" |" + indented(h.region, 5, 19) + "|    |" + indented(h.train_number, 7, 19) + "|" +
            fit(cut_to(sheet_count, 25), 25) + "|" + indented(h.composition, 7, 23) + "|");
  lines.add(" |___________________|    |___________________|                         |" +
            indented(h.braked_mass_percent, 9, 23) + "|");
  lines.add(" | Validità          |    | Termine Scheda    |" + fit("    Da: " + cut_to(h.first_station, 17), 25) +
            "|_______________________|");
  // The composition box has no right-hand rule on this line.
  lines.add(" |" + fit(" Dal: " + cut_to(h.validity, 13), 19) + "|    | " + fit(cut_to(h.card_end, 18), 18) + "|" +
            fit("     A: " + cut_to(h.last_station, 19), 27));
  lines.add(" |___________________|    |___________________|                          _______________________");
  lines.add("  ______________________ _____________________                          | Int. alla Sigla |     |");
  lines.add(" | Classificazione      | Massa Bloccata      |                         |" +
            indented(h.attached_name, 6, 17) + "|" + indented(h.attached_code, 1, 5) + "| ");
  lines.add(" |" + indented(h.classification, 9, 22) + "|" + indented(h.braked_mass, 8, 21) +
            "|                         |                 |     | ");
  lines.add(" |______________________|_____________________|                         |_________________|_____|");
  lines.add("   ____________________________________________________________________________________________");
  lines.add("  | Vel.| Vel.|  Prog                           |               |Rec|Bin.Dx|SRS| Simbologia|SRS| ");
  lines.add("  | Max.|Marc.|   Km.           Localita'       |     Orario    |   |V. Max| SX|           | DX|");
  lines.add("  |_____|_____|_________________________________|_______________|___|______|___|___________|___| ");
}

}  // namespace

// Shortens the name first and then upper-cases it.
std::string card_station_name(std::string_view name) { return upper_case(short_station_name(name)); }

LineBuffer train_card_lines(const ScenarioFacts& facts, const CrewSheet& sheet, DocumentNotices& notices) {
  std::vector<TimetableRow> rows = station_and_point_rows(facts, sheet, notices);
  set_km_readings(rows, facts, notices);
  set_speeds(rows, facts, notices);
  apply_overrides(rows, sheet, notices);

  CardHeader header;
  header.region = sheet.region;
  header.train_number = facts.train_number;
  header.composition = sheet.composition;
  // A zero percentage leaves the box blank rather than printing "0%".
  if (facts.braked_mass_percent != 0) header.braked_mass_percent = std::to_string(facts.braked_mass_percent) + "%";
  if (!facts.stations.empty()) {
    header.first_station = card_station_name(facts.stations.front().name);
    header.last_station = card_station_name(facts.stations.back().name);
  }
  // With no card end in the sheet, the card ends at the last station.
  header.card_end = sheet.card_end.empty() ? header.last_station : sheet.card_end;
  header.validity = sheet.validity;
  header.attached_name = sheet.attached_name;
  header.attached_code = sheet.attached_code;
  header.classification = sheet.classification;
  header.braked_mass = sheet.braked_mass;

  // Rounds up and never goes below one, so an empty route still gets one page of empty rows. For
  // example, 12 rows give 2 pages, the second holding 1 row and 10 empty ones.
  const int pages = std::max(1, static_cast<int>((rows.size() + kTimetableRowsPerPage - 1) / kTimetableRowsPerPage));
  // The crew sheet can declare more sheets than this card fills, and the larger number is printed
  // as the total.
  const int sheets = std::max(pages, sheet.sheets);
  LineBuffer lines;
  // A card too long for a text file comes back as a closed buffer with no pages.
  if (!fits_a_text_file(pages, kTrainCardPageLines, "train card", notices)) {
    lines.close();
    return lines;
  }
  for (int page = 0; page < pages; ++page) {
    add_header(lines, header, page + 1, sheets);
    for (size_t k = 0; k < static_cast<size_t>(kTimetableRowsPerPage); ++k) {
      const size_t index = static_cast<size_t>(page) * kTimetableRowsPerPage + k;
      lines.add(index < rows.size() ? timetable_line(rows[index]) : empty_timetable_line());
    }
    // The closing rule drops the rules around the "SRS" columns, so only this line spans columns
    // 76 to 96 unbroken.
    lines.add("  |_____|_____|_________________________________|_______________|___|______|___________________|");
    lines.add("");
  }
  lines.close();
  return lines;
}

}  // namespace scenario
