/*
 * Prints the least-running-time timetable as plain text, and binds the train options that feed it.
 * timetable_text stops early when no runs can be worked out. Otherwise it gets the runs from
 * timetable_runs, makes one nine-cell row per run under a header row, and lets laid_out pad each
 * column to its widest cell. add_train_options writes --accel and --brake into the TrainModel that
 * the caller later passes to timetable_text.
 */
#include "tools/timetable_text.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "compiler/railway_checks.h"
#include "source/windows1252.h"

namespace scenario {
namespace {

// Characters, not bytes: station names may hold accented letters.
size_t width_of(const std::string& utf8) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "Zürich" has 7 bytes
  // but a width of 6.
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string rate(double mps2) {
  char text[32];
  // %g gives the shortest form: 0.5 prints as "0.5" and 1.0 as "1".
  std::snprintf(text, sizeof text, "%g", mps2);
  return std::string(text) + " m/s²";
}

constexpr size_t kColumns = 9;
using Row = std::array<std::string, kColumns>;
// Names and times read from the left, figures from the right.
constexpr std::array<bool, kColumns> kFromTheLeft = {true, true, true, true, false, false, false, false, false};

std::string laid_out(const std::vector<Row>& rows) {
  std::array<size_t, kColumns> widths{};
  for (const Row& row : rows) {
    // The header row counts too, so a column is at least as wide as its heading.
    for (size_t i = 0; i < kColumns; ++i) widths[i] = std::max(widths[i], width_of(row[i]));
  }
  std::string text;
  for (const Row& row : rows) {
    std::string line;
    for (size_t i = 0; i < kColumns; ++i) {
      const std::string pad(widths[i] - width_of(row[i]), ' ');
      if (i > 0) line += "  ";
      // Columns are two spaces apart, with padding after left-aligned cells and before
      // right-aligned ones.
      line += kFromTheLeft[i] ? row[i] + pad : pad + row[i];
    }
    // Removes padding left at the line's end, so no printed line ends in blanks.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

std::string seconds(int64_t value) { return std::to_string(value) + " s"; }

}  // namespace

std::string timetable_text(const Compilation& compilation, const TrainModel& train) {
  std::string text = "timetable: least running times of a train pulling away at " + rate(train.acceleration_mps2) +
                     " and braking at " + rate(train.braking_mps2) + " on level track\n";
  // No runs are attempted unless the train source was read to its end.
  if (compilation.status == CompileStatus::no_cells || !compilation.train_read_whole) {
    return text + "no runs: the train source was not read to its end\n";
  }
  const RouteModel& model = compilation.model;
  const std::vector<TimetableRun> runs = timetable_runs(model, compilation.stations, train);
  if (runs.empty()) return text + "no runs: fewer than two stations have a time\n";

  // The empty headings sit above the clock-time columns beside each station.
  std::vector<Row> rows = {{"from", "", "to", "", "distance", "given", "running", "stop", "margin"}};
  // The station number indexes the model's table, whose Windows-1252 name is converted to UTF-8
  // for printing.
  const auto name = [&model](const TimedStation& station) {
    return std::to_string(station.number) + " " +
           cp1252_to_utf8(model.table[static_cast<size_t>(station.number)].text);
  };
  for (const TimetableRun& run : runs) {
    const std::optional<int64_t> margin = run.margin_s();
    // The subtraction is done in int64_t. A missing running time or margin prints as "-".
    rows.push_back({name(run.from), clock_time(run.from.time_s), name(run.to), clock_time(run.to.time_s),
                    std::to_string(int64_t{run.to.place_m} - run.from.place_m) + " m", seconds(run.scheduled_s),
                    run.running_s ? seconds(*run.running_s) : "-", seconds(run.to.stop_s),
                    margin ? seconds(*margin) : "-"});
  }
  return text + laid_out(rows);
}

void add_train_options(CLI::App& command, TrainModel& train) {
  // Any train pulls away and brakes at some rate, and none at more than g.
  const CLI::Validator rate_range(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // Refuses text with nothing parsed, trailing characters, values at or below 0, and values
        // above kGravity; the negated test also refuses NaN.
        if (end == text.c_str() || *end != '\0' || !(value > 0 && value <= kGravity)) {
          return "a rate above 0 and at most 9.81 m/s² is wanted, as 0.5; not " + text;
        }
        return "";
      },
      "M/S²");
  // capture_default_str shows the train's starting values in the help, so those values are the
  // defaults.
  command
      .add_option("--accel", train.acceleration_mps2,
                  "the train's acceleration on level track, m/s², for the timetable's running times")
      ->check(rate_range)
      ->capture_default_str();
  command
      .add_option("--brake", train.braking_mps2,
                  "the train's braking on level track, m/s², for the timetable's running times")
      ->check(rate_range)
      ->capture_default_str();
}

}  // namespace scenario
