#include "documents/slowdown_order.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "documents/page_text.h"
#include "documents/train_card.h"

namespace scenario {
namespace {

constexpr std::string_view kEmptyTableRow =
    " |   |                            |            |          |         |            |";
constexpr std::string_view kAsteriskRow =
    " |* *|* * * * * * * * * * * * * * |* * * * * * |* * * * * |* * * * *|* * * * * * |";
constexpr std::string_view kTableRule =
    " |___|____________________________|____________|__________|_________|____________|";
// The slowdown rows, the two rows that close the list and the empty rows after them.
constexpr int kTableRows = kSlowdownRowsPerPage + 2;

// Cells between the rules at columns 2, 6, 35, 48, 59, 69 and 82.
constexpr size_t kNumberWidth = 3;
constexpr size_t kStationsWidth = 28;
constexpr size_t kPostWidth = 12;
constexpr size_t kSlowdownSpeedWidth = 10;
constexpr size_t kLengthWidth = 9;
constexpr size_t kPrescriptionsWidth = 12;

// Texts as the data or the sheet give them; they are cut and padded to their cells only in
// table_line.
struct SlowdownRow {
  std::string number;
  std::string stations;
  std::string post;
  std::string speed;
  std::string length;
  std::string prescriptions;
  // Index into facts.stations.
  std::optional<size_t> station;  // the station the slowdown lies in
};

// The first station whose area the slowdown's stretch touches.
std::optional<size_t> station_holding(const ScenarioFacts& facts, const SlowdownFact& slowdown) {
  const int64_t start = slowdown.start_m;
  // Widened to 64 bits before the length is added.
  const int64_t end = start + slowdown.length_m;
  for (size_t i = 0; i < facts.stations.size(); ++i) {
    const StationFact& station = facts.stations[i];
    // Both ends are inclusive: a slowdown from 1000 m to 1500 m touches an area starting at 1500
    // m.
    if (start <= station.area_end_m && end >= station.area_start_m) return i;
  }
  return std::nullopt;
}

// "TORRESECCA" for a slowdown in a station, "PIANVERDE-CASTELMORO" for one
// between two, the one neighbour for one before the first or past the last.
std::string stations_text(const ScenarioFacts& facts, const SlowdownFact& slowdown, std::optional<size_t> holding) {
  if (holding) return upper_case(facts.stations[*holding].name);
  const int64_t end = int64_t{slowdown.start_m} + slowdown.length_m;
  std::string before;
  std::string after;
  for (const StationFact& station : facts.stations) {
    // `before` is overwritten on each match, so it ends as the last station wholly behind the
    // slowdown; `after` keeps the first station wholly past it.
    if (station.area_end_m < slowdown.start_m) before = upper_case(station.name);
    if (station.area_start_m > end && after.empty()) after = upper_case(station.name);
  }
  // With one side missing only the other name is shown; with both missing the text is empty.
  if (before.empty() || after.empty()) return before + after;
  return before + "-" + after;
}

// The prescriptions the data tells, in the legend's order.
std::string letters_text(bool warned_without_boards, bool in_station) {
  std::string text;
  if (warned_without_boards) text = "H";
  if (in_station) text += text.empty() ? "I" : "-I";
  return text;
}

bool cites(std::string_view prescriptions, std::string_view letter) {
  size_t start = 0;
  // Splits on hyphens and trims blanks, then compares whole tokens: "H - I" cites I, "HI" does
  // not. The `<=` lets a trailing empty token after a final hyphen be examined.
  while (start <= prescriptions.size()) {
    size_t end = prescriptions.find('-', start);
    if (end == std::string_view::npos) end = prescriptions.size();
    std::string_view token = prescriptions.substr(start, end - start);
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    if (token == letter) return true;
    start = end + 1;
  }
  return false;
}

std::vector<SlowdownRow> slowdown_rows(const ScenarioFacts& facts, const CrewSheet& sheet, DocumentNotices& notices) {
  std::vector<SlowdownRow> rows;
  for (size_t i = 0; i < facts.slowdowns.size(); ++i) {
    const SlowdownFact& slowdown = facts.slowdowns[i];
    SlowdownRow row;
    const size_t number = i + 1;
    // Numbers below 10 get a leading zero ("01"); table_line cuts any number to three characters.
    row.number = number < 10 ? "0" : "";
    row.number += std::to_string(number);
    row.station = station_holding(facts, slowdown);
    row.stations = stations_text(facts, slowdown, row.station);
    // With no reference covering the start, the post is left blank and no notice is given.
    if (const auto reading = km_reading_m(facts, slowdown.start_m)) {
      const std::string km = km_reading_text(*reading);
      // A reading of km 1000 or more ("1000.000" is 8 characters) does not fit the column; the row
      // goes without a post and a warning is added.
      if (km.size() <= kKilometreWidth) {
        row.post = right_aligned(km, kKilometreWidth);
      } else {
        notices.push_back({false,
                           std::nullopt,
                           "the kilometre reading " + km + " of slowdown " + std::to_string(number) + " at " +
                               std::to_string(slowdown.start_m) + " m is wider than the order's " +
                               std::to_string(kKilometreWidth) +
                               " characters: its row shows none; give it with \"cippo\" in the crew sheet",
                           {},
                           {},
                           NoticeKind::cut_on_paper});
      }
    }
    row.speed = std::to_string(slowdown.speed_kmh);
    row.length = std::to_string(slowdown.length_m);
    row.prescriptions = letters_text(!slowdown.orientation_boards, row.station.has_value());
    rows.push_back(std::move(row));
  }

  // Applied in sheet order, so a later value for the same row and field replaces an earlier one.
  for (const SlowdownOverride& override : sheet.slowdowns) {
    // A number past the last row is only reported; the row count in the message is the data's.
    if (static_cast<size_t>(override.number) > rows.size()) {
      notices.push_back({false,
                         override.place,
                         "the train source has " + std::to_string(rows.size()) + " slowdown row" +
                             (rows.size() == 1 ? "" : "s") + ", so slowdown " + std::to_string(override.number) +
                             " is none of them: this value is passed over",
                         {},
                         {},
                         NoticeKind::value_unused});
      continue;
    }
    SlowdownRow& row = rows[static_cast<size_t>(override.number) - 1];
    switch (override.value) {
      case SlowdownValue::stations:
        row.stations = override.text;
        break;
      case SlowdownValue::post:
        // Only the post is aligned here; an overlong value is cut later, when the row is laid out.
        row.post = right_aligned(override.text, kKilometreWidth);
        break;
      case SlowdownValue::speed:
        row.speed = override.text;
        break;
      case SlowdownValue::length:
        row.length = override.text;
        break;
      case SlowdownValue::prescriptions:
        row.prescriptions = override.text;
        break;
    }
  }
  return rows;
}

std::string table_line(const SlowdownRow& row) {
  // The number and prescriptions are cut and padded from the left; the other cells go through
  // indented, so short values sit under their headings and overlong ones are cut to keep every
  // rule in its column.
  return " |" + fit(cut_to(row.number, kNumberWidth), kNumberWidth) + "|" + indented(row.stations, 6, kStationsWidth) +
         "|" + indented(row.post, 2, kPostWidth) + "|" + indented(row.speed, 3, kSlowdownSpeedWidth) + "|" +
         indented(row.length, 2, kLengthWidth) + "|" +
         fit(cut_to(row.prescriptions, kPrescriptionsWidth), kPrescriptionsWidth) + "|";
}

// "Torresecca", "Torresecca e Borgonero", "Pianverde, Torresecca e Borgonero".
std::string joined_names(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " e " : ", ";
    text += names[i];
  }
  return text;
}

// The stations that the slowdowns citing prescription I lie in.
std::string first_track_stations(const ScenarioFacts& facts, const std::vector<SlowdownRow>& rows) {
  std::vector<std::string> names;
  for (const SlowdownRow& row : rows) {
    if (!row.station || !cites(row.prescriptions, "I")) continue;
    const std::string name = initial_capitals(facts.stations[*row.station].name);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  // The dots keep the form's blank when no station is named; otherwise a blank separates the names
  // from the legend text.
  if (names.empty()) return ".......";
  std::string text(" ");
  text += joined_names(names);
  return text + ".";
}

}  // namespace

LineBuffer slowdown_order_lines(const ScenarioFacts& facts, const CrewSheet& sheet, DocumentNotices& notices) {
  const std::vector<SlowdownRow> rows = slowdown_rows(facts, sheet, notices);
  std::string line_name;
  if (!facts.stations.empty()) {
    line_name = card_station_name(facts.stations.front().name) + "- " + card_station_name(facts.stations.back().name);
  }
  const std::string legend_i = first_track_stations(facts, rows);

  // Rounds up and keeps at least one page, so an order with no slowdowns is still printed.
  const int pages = std::max(1, static_cast<int>((rows.size() + kSlowdownRowsPerPage - 1) / kSlowdownRowsPerPage));
  LineBuffer lines;
  // On failure the order is an empty, closed buffer and the error is in `notices`.
  if (!fits_a_text_file(pages, kSlowdownOrderPageLines, "slowdown order", notices)) {
    lines.close();
    return lines;
  }
  for (int page = 0; page < pages; ++page) {
    // Only the last page closes with asterisks; earlier pages get two empty rows there, so every
    // table is the same height.
    const bool last_page = page + 1 == pages;
    lines.add("");
    std::string form = "                               Modulo M. 3";
    // A list that runs on over several sheets counts them.
    if (pages > 1) form += "          Foglio n° " + std::to_string(page + 1) + "/" + std::to_string(pages);
    lines.add(form);
    lines.add("                           ORDINE DI RALLENTAMENTO");
    lines.add(" ________________________________________________________________________________");
    lines.add("  Linea  " + line_name);
    lines.add("");
    lines.add("  Si ordina al macchinista del treno " + facts.train_number + " di effettuare i seguenti rallentamenti");
    lines.add("  _______________________________________________________________________________");
    lines.add(" |   |                            |Inizio dopo |          |         |            |");
    lines.add(" | N.|      FRA LE STAZIONI       | il cippo   | Velocita'|Lunghezza|Prescrizioni|");
    lines.add(" |   |   (o nelle Stazioni di)    |chilometrico|          |   metri | specifiche |");
    lines.add(std::string(kTableRule));
    // The rows for this page: a full page's worth, or what remains on the last page.
    const size_t first = static_cast<size_t>(page) * kSlowdownRowsPerPage;
    const size_t end = std::min(rows.size(), first + kSlowdownRowsPerPage);
    int table_rows = 0;
    for (size_t i = first; i < end; ++i, ++table_rows) lines.add(table_line(rows[i]));
    // Two rows of asterisks close the list after its last slowdown, so that none can be added.
    for (int k = 0; k < 2; ++k, ++table_rows) lines.add(last_page ? kAsteriskRow : kEmptyTableRow);
    // Empty rows pad the table to kTableRows, so every page has the same number of lines as
    // counted by fits_a_text_file.
    for (; table_rows < kTableRows; ++table_rows) lines.add(kEmptyTableRow);
    lines.add(std::string(kTableRule));
    lines.add("");
    lines.add("              Prescrizioni specifiche");
    lines.add(" A - Da rispettare con tutto il treno (per i treni viaggiatori)");
    lines.add(" B - Interessa anche la stazione di.......");
    // "Rallentamneto" is the form's own spelling.
    lines.add(" D - Rallentamneto N. ... e N. ...  sono contigui");
    lines.add(" C - Da rispettare dalle ore ....  alle ore ..... di tutti");
    lines.add("     i giorni esclusi i seguenti:.........");
    lines.add(" H - Segnale di avviso rallentamento sprovvisto di tavole di orientamento");
    lines.add(" I - Interessa anche il primo binario della stazione di" + legend_i);
  }
  lines.close();
  return lines;
}

}  // namespace scenario
