#include "tools/diagnostic_output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/terminal.h"

namespace scenario {
namespace {

// Colour only for a person at a terminal that shows it, who has not asked for none (no-color.org).
bool in_colour() {
  const char* no_color = std::getenv("NO_COLOR");
  return standard_error_shows_colour() && (no_color == nullptr || *no_color == '\0');
}

constexpr DiagnosticStyle kColours{"\x1b[1m", "\x1b[1;31m", "\x1b[1;35m", "\x1b[1;32m", "\x1b[0m"};

std::string plural(size_t count, const std::string& noun) {
  return (count == 0 ? "no" : std::to_string(count)) + " " + noun + (count == 1 ? "" : "s");
}

size_t cells_holding(const RouteModel& model, uint8_t marker) {
  return static_cast<size_t>(std::count_if(model.cells.begin(), model.cells.end(),
                                           [marker](const Cell& cell) { return cell.marker == marker; }));
}

}  // namespace

void print_diagnostics(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources) {
  const DiagnosticStyle style = in_colour() ? kColours : DiagnosticStyle{};
  const ShownSource line(sources.line_path, sources.line_text);
  const ShownSource train(sources.train_path, sources.train_text);
  const ShownSource crew(sources.crew_path, sources.crew_text);
  // A diagnostic that names no source is the tool's own word about the route.
  const ShownSource tool("scenario_tool", "");
  // Standard error is unbuffered: a long route's thousands of warnings go
  // out in a few large writes rather than one call each.
  constexpr size_t kChunk = 64 * 1024;
  std::string text;
  const auto send = [&] {
    std::fwrite(text.data(), 1, text.size(), stderr);
    text.clear();
  };
  for (const Diagnostic& diagnostic : diagnostics) {
    const ShownSource& shown = diagnostic.source == SourceFile::line    ? line
                               : diagnostic.source == SourceFile::train ? train
                               : diagnostic.source == SourceFile::crew  ? crew
                                                                        : tool;
    text += render_diagnostic(diagnostic, shown, style);
    if (text.size() >= kChunk) send();
  }
  send();
  std::fflush(stderr);
}

std::string diagnostics_json(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources) {
  using json = nlohmann::ordered_json;
  json list = json::array();
  for (const Diagnostic& d : diagnostics) {
    const std::string* file = d.source == SourceFile::line    ? &sources.line_path
                              : d.source == SourceFile::train ? &sources.train_path
                              : d.source == SourceFile::crew  ? &sources.crew_path
                                                              : nullptr;
    list.push_back({
        {"file", file ? json(*file) : json(nullptr)},
        {"line", d.place ? json(d.place->line) : json(nullptr)},
        {"column", d.place ? json(d.place->column) : json(nullptr)},
        {"severity", std::string(severity_name(d.severity))},
        {"code", d.severity == Severity::error ? json(number_of(d.code)) : json(nullptr)},
        {"message", d.message},
        {"position_m", d.position_m ? json(*d.position_m) : json(nullptr)},
    });
  }
  // Paths are the author's own bytes; whatever is not UTF-8 in them must not stop the report.
  return list.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

namespace {

std::string read_source(FileStore& files, const std::string& path) {
  try {
    return files.read(path, kLargestSourceBytes);
  } catch (const FileTooLarge& e) {
    throw FileError("read", path,
                    "a file of " + std::to_string(e.size()) + " bytes, larger than any scenario source needs (" +
                        std::to_string(e.largest()) + " bytes at most)");
  }
}

}  // namespace

AuthorSources read_author_sources(FileStore& files, const std::string& line_path, const std::string& train_path) {
  return AuthorSources{line_path, train_path, read_source(files, line_path), read_source(files, train_path), {}, {}};
}

void show_diagnostics(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources, bool json) {
  if (json) {
    std::fputs(diagnostics_json(diagnostics, sources).c_str(), stdout);
    std::fflush(stdout);
  } else {
    print_diagnostics(diagnostics, sources);
  }
}

void complain(const std::string& message) { std::fprintf(stderr, "scenario_tool: %s\n", message.c_str()); }

std::string count_text(const std::vector<Diagnostic>& diagnostics) {
  return plural(count_of(diagnostics, Severity::error), "error") + ", " +
         plural(count_of(diagnostics, Severity::warning), "warning");
}

std::string compile_summary(const Compilation& compilation, size_t files_written, const std::string& folder) {
  const RouteModel& model = compilation.model;
  return "compiled: route " + std::to_string(model.table[kTrainRecord].end) + " m in " +
         std::to_string(model.cells.size()) + " cells, " +
         plural(static_cast<size_t>(compilation.stations), "station") + ", " +
         plural(cells_holding(model, kSignal), "signal") + ", " +
         plural(cells_holding(model, kSignBoard), "sign board") + ", " +
         plural(cells_holding(model, kSpeedBoard), "speed-limit board") + "; " + plural(files_written, "file") +
         " written to " + folder;
}

}  // namespace scenario
