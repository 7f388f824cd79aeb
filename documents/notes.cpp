/*
 * Builds the driver's notes file. When the crew sheet carries notes, its lines are copied as they
 * stand after a size check. Otherwise a fixed run of Italian sentences is assembled from the
 * scenario facts, one helper per sentence. The helpers share km_reading_m, so a place is given by
 * its kilometre reading where a reference covers it and in metres from the route start where none
 * does. Either way the buffer is closed before it is returned.
 */
#include "documents/notes.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "documents/page_text.h"

namespace scenario {
namespace {

// A station as prose names it: "Valdorena C.le", "Pianverde".
std::string place(const StationFact& station) { return initial_capitals(station.name); }

// "km 137+350", as the line's boards write it.
std::string km_words(int64_t metres) {
  // Works on the magnitude so the sign is written once, in front: -1250 gives "km -1+250".
  const int64_t m = metres < 0 ? -metres : metres;
  std::string thousands = std::to_string(m % 1000);
  // Pads the metres to three digits: 137005 gives "5", then "005", so the result is "km 137+005".
  thousands.insert(0, 3 - thousands.size(), '0');
  return std::string("km ") + (metres < 0 ? "-" : "") + std::to_string(m / 1000) + "+" + thousands;
}

// Where a place lies: at its kilometre reading, or in metres from the start
// of the route where no reference gives one.
std::string where(const ScenarioFacts& facts, int64_t position_m) {
  // The reading comes from the last reference at or before the position; with no such reference
  // the route position itself is given.
  if (const auto reading = km_reading_m(facts, position_m)) return "al " + km_words(*reading);
  return "a " + std::to_string(position_m) + " m dall'inizio del percorso";
}

// "42,2" for 42150 m: kilometres with one decimal, rounded.
std::string kilometres(int64_t metres) {
  // Adding 50 before dividing by 100 rounds to the nearest tenth: 42150 becomes 42200/100 = 422
  // tenths, printed as "42" then "2".
  const int64_t tenths = (metres + 50) / 100;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

// Commas between parts and `last_joint` before the last one: {"a","b","c"} gives "a, b e c"; one
// part stands alone and no parts give an empty text.
std::string joined(const std::vector<std::string>& parts, std::string_view last_joint = " e ") {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? std::string(last_joint) : std::string(", ");
    text += parts[i];
  }
  return text;
}

std::string length_line(const ScenarioFacts& facts) {
  std::string line = "Il percorso simulato misura " + kilometres(facts.route_length_m) + " Km";
  if (facts.stations.size() >= 2) {
    const StationFact& first = facts.stations.front();
    const StationFact& last = facts.stations.back();
    // The two positions are widened to 64 bits before the subtraction, so two large int32 values
    // cannot overflow.
    line += "; da " + place(first) + " a " + place(last) + " si percorrono " +
            kilometres(int64_t{last.position_m} - first.position_m) + " Km";
  }
  return line + ".";
}

std::string stations_line(const ScenarioFacts& facts) {
  if (facts.stations.empty()) return "Il percorso non ha stazioni.";
  std::vector<std::string> names;
  for (const StationFact& station : facts.stations) {
    std::string name = place(station);
    // The kilometre reading is added only for a station that a reference covers; the others are
    // named bare.
    if (const auto reading = km_reading_m(facts, station.position_m)) name += " (" + km_words(*reading) + ")";
    names.push_back(std::move(name));
  }
  return std::string(facts.stations.size() == 1 ? "Stazione: " : "Stazioni: ") + joined(names) + ".";
}

std::string km_counting_line(const ScenarioFacts& facts) {
  std::vector<std::string> parts;
  for (const KmReferenceFact& reference : facts.km_references) {
    const std::string direction = reference.falling ? "decrescente" : "crescente";
    const std::string from =
        reference.from_m == 0 ? "dall'inizio del percorso" : "da " + std::to_string(reference.from_m) + " m";
    parts.push_back(direction + " " + from);
  }
  // Called only when there is at least one reference, so the sentence never ends empty.
  return "La progressiva chilometrica è " + joined(parts) + ".";
}

std::string gradient_line(const ScenarioFacts& facts) {
  const LineChange* steepest = nullptr;
  for (const LineChange& change : facts.gradients_per_mille) {
    // Changes that start past the route's end are not considered; the break stops at the first
    // one, which relies on the list being in route order.
    if (change.from_m > facts.route_length_m) break;
    // The strict comparison keeps the first change on a tie of steepness.
    if (!steepest || std::abs(change.value) > std::abs(steepest->value)) steepest = &change;
  }
  // No changes at all, or a steepest value of zero, both read as a flat line; a positive value is
  // an up-gradient.
  if (!steepest || steepest->value == 0) return "La linea è in piano.";
  return "La pendenza più forte è del " + std::to_string(std::abs(steepest->value)) + " per mille in " +
         (steepest->value > 0 ? "salita" : "discesa") + ", " + where(facts, steepest->from_m) + ".";
}

std::string speeds_line(const ScenarioFacts& facts) {
  std::vector<std::string> parts;
  for (const LineChange& change : facts.speed_limits_kmh) {
    std::string from = "dall'inizio";
    if (change.from_m != 0) {
      const auto reading = km_reading_m(facts, change.from_m);
      from = reading ? "dal " + km_words(*reading) : "da " + std::to_string(change.from_m) + " m";
    }
    parts.push_back(std::to_string(change.value) + " km/h " + from);
  }
  // The ", " joint gives every part a comma, with no "e" before the last limit.
  return "Velocità massime della linea: " + joined(parts, ", ") + ".";
}

std::string tunnels_line(const ScenarioFacts& facts) {
  if (facts.tunnels.empty()) return "Sulla linea non ci sono gallerie.";
  std::vector<std::string> parts;
  for (const TunnelFact& tunnel : facts.tunnels) parts.push_back(tunnel.name + " " + where(facts, tunnel.position_m));
  return std::string(facts.tunnels.size() == 1 ? "Galleria: " : "Gallerie: ") + joined(parts) + ".";
}

std::string train_line(const ScenarioFacts& facts) {
  std::string line = "Treno " + facts.train_number;
  // The number of cars and the braked mass share are left out when they are zero or less.
  if (facts.cars > 0) line += ", " + std::to_string(facts.cars) + (facts.cars == 1 ? " vettura" : " vetture");
  if (facts.braked_mass_percent > 0) {
    line += ", percentuale di massa frenata " + std::to_string(facts.braked_mass_percent) + "%";
  }
  return line + ".";
}

}  // namespace

LineBuffer notes_lines(const ScenarioFacts& facts, const CrewSheet& sheet, DocumentNotices& notices) {
  LineBuffer lines;
  // Crew-sheet notes replace the data's sentences entirely; none of them is written.
  if (sheet.notes) {
    // Each note line is counted as a page of one line. When they do not fit, an error notice is
    // added and the file keeps only its sentinel.
    if (fits_a_text_file(static_cast<int64_t>(sheet.notes->size()), 1, "notes", notices)) {
      for (const std::string& line : *sheet.notes) lines.add(line);
    }
    lines.close();
    return lines;
  }

  // The region heads the file with eight blanks in front.
  if (!sheet.region.empty()) lines.add("        Regione " + initial_capitals(sheet.region));
  if (!facts.stations.empty()) {
    lines.add("Linea " + place(facts.stations.front()) + "-" + place(facts.stations.back()));
  }
  lines.add("");
  lines.add(length_line(facts));
  lines.add(stations_line(facts));
  // The kilometre counting and speed lines are left out when the facts hold no references or no
  // limits.
  if (!facts.km_references.empty()) lines.add(km_counting_line(facts));
  lines.add(gradient_line(facts));
  if (!facts.speed_limits_kmh.empty()) lines.add(speeds_line(facts));
  lines.add(tunnels_line(facts));
  lines.add("");
  lines.add("Treno Simulato:");
  lines.add(train_line(facts));
  lines.add("");
  lines.close();
  return lines;
}

}  // namespace scenario
