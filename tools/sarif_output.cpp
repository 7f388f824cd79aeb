/*
 * Turns a list of diagnostics into the text of a SARIF 2.1.0 log with one run. diagnostics_sarif
 * builds one result per diagnostic with result_of, and puts the rules() array under the tool's
 * driver. Both rules() and rule_index walk the same diagnostic_codes table, so each result's
 * ruleIndex is a position in that array. Every place, related place and fix edit goes through
 * path_of first, and places whose source has no path are dropped. path_uri turns author paths into
 * the URIs that the artifact locations carry.
 */
#include "tools/sarif_output.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>

namespace scenario {
namespace {

using json = nlohmann::ordered_json;

constexpr std::string_view kSchema =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json";

// Only Severity::error maps to "error"; every other severity is written as "warning".
std::string_view level_of(Severity severity) { return severity == Severity::error ? "error" : "warning"; }

// Lines and columns are copied as they are; the run's columnKind tells readers to count columns in
// UTF-16 code units.
json region_of(const SourceRange& range) {
  return {{"startLine", range.start.line},
          {"startColumn", range.start.column},
          {"endLine", range.end.line},
          {"endColumn", range.end.column}};
}

json artifact_of(SourceFile source, const AuthorSources& sources) {
  // Dereferences the path unchecked, so callers must first find path_of non-null, as
  // physical_location and the fix loop do.
  return {{"uri", path_uri(*path_of(source, sources))}};
}

// Where a diagnostic lies: its source and, when it has one, the range; none for no source.
std::optional<json> physical_location(SourceFile source, const std::optional<SourceRange>& range,
                                      const AuthorSources& sources) {
  if (path_of(source, sources) == nullptr) return std::nullopt;
  json location = {{"artifactLocation", artifact_of(source, sources)}};
  if (range) location["region"] = region_of(*range);
  return location;
}

json rules() {
  json list = json::array();
  for (const CodeReference& reference : diagnostic_codes()) {
    // A code with no warning is a build error, and its rule defaults to level "error".
    const bool error = reference.code.warning == Warning::none;
    list.push_back({
        {"id", std::string(reference.name)},
        {"shortDescription", {{"text", std::string(title_of(reference))}}},
        {"fullDescription", {{"text", std::string(reference.meaning)}}},
        {"help", {{"text", std::string(reference.fix)}, {"markdown", std::string(reference.fix)}}},
        {"defaultConfiguration", {{"level", error ? "error" : "warning"}}},
    });
  }
  return list;
}

size_t rule_index(const Diagnostic& diagnostic) {
  const auto codes = diagnostic_codes();
  const CodeReference* reference = &reference_of(diagnostic.code_of());
  // The index is the distance from the table's start, so it matches the rules() array only while
  // reference_of returns an element of that same table.
  return static_cast<size_t>(reference - codes.data());
}

json result_of(const Diagnostic& d, const AuthorSources& sources) {
  json result = {
      {"ruleId", std::string(code_name(d))},
      {"ruleIndex", rule_index(d)},
      {"level", std::string(level_of(d.severity))},
      {"message", {{"text", d.message}}},
  };
  if (const auto location = physical_location(d.source, d.range, sources)) {
    result["locations"] = json::array({{{"physicalLocation", *location}}});
  }
  json related = json::array();
  for (const RelatedPlace& place : d.related) {
    const auto location = physical_location(place.source, place.range, sources);
    if (!location) continue;
    // Ids count from 1 over the kept places only: with related places A (no path), B and C, B gets
    // id 1 and C gets id 2.
    related.push_back({{"id", related.size() + 1},
                       {"physicalLocation", *location},
                       {"message", {{"text", place.message}}}});
  }
  if (!related.empty()) result["relatedLocations"] = std::move(related);
  json fixes = json::array();
  for (const FixIt& fix : d.fixes) {
    // One change per source the fix edits, in the order the edits name them.
    json changes = json::array();
    std::vector<SourceFile> changed;
    for (const TextEdit& edit : fix.edits) {
      if (path_of(edit.source, sources) == nullptr) continue;
      json replacement = {{"deletedRegion", region_of(edit.range)}, {"insertedContent", {{"text", edit.text}}}};
      // The search keeps the first-seen order of sources: edits in X, Y, X give two changes, with
      // X holding two replacements and Y one.
      size_t at = 0;
      while (at < changed.size() && changed[at] != edit.source) ++at;
      if (at == changed.size()) {
        changed.push_back(edit.source);
        changes.push_back({{"artifactLocation", artifact_of(edit.source, sources)}, {"replacements", json::array()}});
      }
      changes[at]["replacements"].push_back(std::move(replacement));
    }
    // A fix whose edits all lie in sources without a path is left out whole.
    if (!changes.empty()) fixes.push_back({{"description", {{"text", fix.title}}}, {"artifactChanges", changes}});
  }
  if (!fixes.empty()) result["fixes"] = std::move(fixes);
  // Fields with no SARIF slot go into a property bag, which is added only when it has something in
  // it.
  json properties = json::object();
  if (!d.hint.empty()) properties["hint"] = d.hint;
  if (d.position_m) properties["position_m"] = *d.position_m;
  if (d.cell) properties["cell"] = *d.cell;
  if (!properties.empty()) result["properties"] = std::move(properties);
  return result;
}

}  // namespace

// Backslashes become "/" first, so the drive and prefix tests see one kind of separator.
std::string path_uri(std::string_view path) {
  std::string generic(path);
  for (char& c : generic) {
    if (c == '\\') c = '/';
  }
  std::string prefix;
  if (!generic.empty() && generic.front() == '/') {
    prefix = "file://";
  } else if (generic.size() >= 2 && generic[1] == ':') {
    prefix = "file:///";  // a Windows drive
  }
  std::string uri = prefix;
  for (const char c : generic) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    // The drive's colon stays as file URIs write it.
    if (unreserved || (c == ':' && !prefix.empty() && uri.size() == prefix.size() + 1)) {
      uri += c;
    } else {
      char escaped[4];
      // Four bytes hold "%", two uppercase hex digits and the terminator; each byte of a multibyte
      // UTF-8 character is escaped on its own, so "é" becomes "%C3%A9".
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri;
}

std::string diagnostics_sarif(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources) {
  json results = json::array();
  for (const Diagnostic& diagnostic : diagnostics) results.push_back(result_of(diagnostic, sources));
  const json log = {
      {"$schema", std::string(kSchema)},
      {"version", "2.1.0"},
      {"runs", json::array({{
                   {"tool",
                    {{"driver",
                      {{"name", "scenario_tool"},
                       {"version", SCENARIO_VERSION},
                       {"rules", rules()}}}}},
                   {"columnKind", "utf16CodeUnits"},
                   {"results", std::move(results)},
               }})},
  };
  // Indents by two, keeps non-ASCII text unescaped, and replaces invalid UTF-8 with U+FFFD instead
  // of throwing; a newline ends the text.
  return log.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace scenario
