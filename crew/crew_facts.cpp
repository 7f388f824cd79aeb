/*
 * Gathers what the crew documents need from a compiled route model. It takes the train record's
 * length, braked-mass percent and cars, the station records and the kilometre references from the
 * table. From the route cells it takes the speed limit and gradient wherever they change, and it
 * takes the tunnels named on sign boards and the slowdown rows. Speeds and gradients are read back
 * through the value codecs, so they come out in km/h and per mille rather than as stored bytes,
 * and texts are turned from Windows-1252 to UTF-8.
 */
#include "crew/crew_facts.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/cell_rules.h"
#include "compiler/value_codecs.h"
#include "documents/page_text.h"
#include "source/field_reader.h"

namespace scenario {
namespace {

// The cells that lie on the route itself; those of the run-out beyond its end keep what the compile left.
size_t route_cells(const RouteModel& model) {
  const int64_t length = model.table[kTrainRecord].end;
  // Rounds up so that a partly covered last cell still counts. A length of 0 or less gives no
  // cells, and the count is capped at the cells the model holds.
  const int64_t cells = length <= 0 ? 0 : (length + kCellLength - 1) / kCellLength;
  return static_cast<size_t>(std::min<int64_t>(cells, static_cast<int64_t>(model.cells.size())));
}

// Where a value of the cells changes along the route, from cell 0 on.
template <typename Value>
std::vector<LineChange> changes_of(const RouteModel& model, Value value) {
  std::vector<LineChange> changes;
  for (size_t c = 0; c < route_cells(model); ++c) {
    const int32_t v = value(model.cells[c]);
    // Only the first cell and each cell whose value differs from the one before add an entry, so a
    // run of equal cells is one change at the start of its first cell. An empty route gives no
    // changes.
    if (changes.empty() || changes.back().value != v) {
      changes.push_back({static_cast<int32_t>(c) * kCellLength, v});
    }
  }
  return changes;
}

// The groups of a board text, "(Galleria     )(Colle Serrato)", without
// their parentheses and filling blanks.
std::vector<std::string> board_groups(std::string_view text) {
  std::vector<std::string> groups;
  size_t at = 0;
  // Text outside parentheses is skipped. A group left open runs to the end of the text and is the
  // last one read. Example: "(Galleria     )(Colle Serrato)" gives "Galleria" and "Colle Serrato",
  // and "()" gives an empty group.
  while ((at = text.find('(', at)) != std::string_view::npos) {
    const size_t close = text.find(')', at);
    std::string_view group =
        text.substr(at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1);
    while (!group.empty() && group.back() == ' ') group.remove_suffix(1);
    while (!group.empty() && group.front() == ' ') group.remove_prefix(1);
    groups.emplace_back(group);
    if (close == std::string_view::npos) break;
    at = close + 1;
  }
  return groups;
}

// A tunnel is known by its board: "Galleria" over the tunnel's name.
std::vector<TunnelFact> tunnels_of(const RouteModel& model) {
  std::vector<TunnelFact> tunnels;
  // Every cell is scanned, including the run-out past the route's end, not only route_cells.
  for (size_t c = 0; c < model.cells.size(); ++c) {
    const Cell& cell = model.cells[c];
    // value1 indexes the table record that holds the board text. A value outside 1 to
    // kTableRecords - 1 cannot index it, so the cell is skipped.
    if (cell.marker != kSignBoard || cell.value1 < 1 || cell.value1 >= kTableRecords) continue;
    const std::vector<std::string> groups = board_groups(model.table[static_cast<size_t>(cell.value1)].text);
    // A first group of exactly 8 characters that contains "galleria" is that word in any case. So
    // "GALLERIA" counts, but "Galleria Nord" written as one group does not.
    if (groups.empty() || groups.front().size() != 8 || !contains_any_case(groups.front(), "galleria")) continue;
    std::string name;
    // The remaining groups, joined by single blanks, make the name. A board with the word alone
    // gives an empty name.
    for (size_t g = 1; g < groups.size(); ++g) {
      if (!name.empty()) name += ' ';
      name += groups[g];
    }
    tunnels.push_back({text_of_cp1252(name), marker_source_position_m(static_cast<int32_t>(c), kSignBoard)});
  }
  return tunnels;
}

}  // namespace

ScenarioFacts crew_facts(const Compilation& compilation, const Identity& identity) {
  const RouteModel& model = compilation.model;
  ScenarioFacts facts;
  facts.train_number = text_of_cp1252(identity.train_number);
  const TableRecord& train = model.table[kTrainRecord];
  facts.route_length_m = train.end;
  facts.braked_mass_percent = train.start;
  facts.cars = train.position;
  // Station records follow the train record from index 1, as many as the compile counted but never
  // past the table.
  for (int32_t j = 1; j <= compilation.stations && j < kTableRecords; ++j) {
    const TableRecord& station = model.table[static_cast<size_t>(j)];
    facts.stations.push_back(
        {text_of_cp1252(station.text), station.position, station.start, station.end, station.byte2, station.time});
  }
  for (const KmReference& reference : km_references(model.table)) {
    facts.km_references.push_back({reference.from_m, reference.value_m, reference.falling});
  }
  facts.speed_limits_kmh = changes_of(model, [](const Cell& cell) { return speed_limit_kmh(cell); });
  facts.gradients_per_mille = changes_of(model, [](const Cell& cell) { return gradient_per_mille(cell); });
  facts.tunnels = tunnels_of(model);
  for (const SlowdownRow& slowdown : model.slowdowns) {
    facts.slowdowns.push_back({slowdown.start_m, slowdown.speed_kmh, slowdown.length_m, slowdown.orientation_boards});
  }
  return facts;
}

}  // namespace scenario
