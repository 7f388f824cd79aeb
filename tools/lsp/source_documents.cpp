#include "tools/lsp/source_documents.h"

#include <algorithm>

#include "compiler/compile.h"
#include "compiler/source_checks.h"
#include "source/field_reader.h"
#include "tools/lsp/editor_text.h"

namespace scenario {
namespace {

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && lower_case(text.substr(text.size() - end.size())) == end;
}

// The builder names a scenario's sources <name>_linea.txt and <name>_<train>-.txt; init names them line.txt and train.txt.
constexpr std::string_view kLineSuffix = "_linea.txt";
constexpr std::string_view kTrainSuffix = "-.txt";

bool named_as_line(std::string_view name) { return lower_case(name) == "line.txt" || ends_with(name, kLineSuffix); }
bool named_as_train(std::string_view name) {
  return lower_case(name) == "train.txt" || (ends_with(name, kTrainSuffix) && name.find('_') != std::string_view::npos);
}

// The scenario name of a source named as the builder names them.
std::optional<std::string> scenario_name(std::string_view name, SourceKind kind) {
  if (kind == SourceKind::line) {
    if (!ends_with(name, kLineSuffix)) return std::nullopt;
    return std::string(name.substr(0, name.size() - kLineSuffix.size()));
  }
  if (!ends_with(name, kTrainSuffix)) return std::nullopt;
  const std::string_view stem = name.substr(0, name.size() - kTrainSuffix.size());
  const size_t underscore = stem.rfind('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  return std::string(stem.substr(0, underscore));
}

SourceKind other(SourceKind kind) { return kind == SourceKind::line ? SourceKind::train : SourceKind::line; }

// How well a file named `candidate` of the other kind goes with `name`: 2 its
// very partner, 1 named as a source of that kind, 0 neither.
int partner_score(std::string_view name, SourceKind kind, std::string_view candidate) {
  const std::string lower = lower_case(name);
  const std::string wanted = lower_case(candidate);
  if ((lower == "line.txt" && wanted == "train.txt") || (lower == "train.txt" && wanted == "line.txt")) return 2;
  const auto ours = scenario_name(name, kind);
  const auto theirs = scenario_name(candidate, other(kind));
  if (ours && theirs && lower_case(*ours) == lower_case(*theirs)) return 2;
  return (kind == SourceKind::line ? named_as_train(candidate) : named_as_line(candidate)) ? 1 : 0;
}

// Which source a text is: by the editor's language, by its file's name, or by the records after [generale].
SourceKind kind_of(std::string_view language, std::string_view name, std::string_view bytes) {
  const std::string id = lower_case(language);
  if (id.find("train") != std::string::npos) return SourceKind::train;
  if (id.find("line") != std::string::npos) return SourceKind::line;
  if (named_as_train(name)) return SourceKind::train;
  if (named_as_line(name)) return SourceKind::line;
  const ShownSource shown("", bytes);
  const SourceOutline as_train = outline_source(shown, SourceKind::train);
  const SourceOutline as_line = outline_source(shown, SourceKind::line);
  return as_train.records.size() > as_line.records.size() ? SourceKind::train : SourceKind::line;
}

// What a source alone is checked with: a train source that reads as nothing, its diagnostics left out.
constexpr std::string_view kNoTrain = "[generale]\r\n[fine]\r\n";

SourceFile file_of(SourceKind kind) { return kind == SourceKind::line ? SourceFile::line : SourceFile::train; }

}  // namespace

const OpenSource* SourceDocuments::find(std::string_view uri) const {
  const auto found =
      std::find_if(open_.begin(), open_.end(), [uri](const auto& source) { return source->uri == uri; });
  return found == open_.end() ? nullptr : found->get();
}

OpenSource* SourceDocuments::find_open(std::string_view uri) {
  return const_cast<OpenSource*>(static_cast<const SourceDocuments*>(this)->find(uri));
}

std::vector<Published> SourceDocuments::open(const std::string& uri, std::string_view language, int version,
                                             std::string_view text) {
  OpenSource* source = find_open(uri);
  if (!source) source = open_.emplace_back(std::make_unique<OpenSource>()).get();
  source->uri = uri;
  source->version = version;
  source->text = text;
  source->bytes = editor_text_to_source(text);
  source->kind = kind_of(language, name_of_uri(uri), source->bytes);
  source->outline = outline_source(ShownSource("", source->bytes), source->kind);
  return check(*source);
}

std::vector<Published> SourceDocuments::change(const std::string& uri, int version, std::string_view text) {
  OpenSource* source = find_open(uri);
  if (!source) return {};
  source->version = version;
  source->text = text;
  source->bytes = editor_text_to_source(text);
  source->outline = outline_source(ShownSource("", source->bytes), source->kind);
  return check(*source);
}

std::vector<Published> SourceDocuments::close(const std::string& uri) {
  const auto found =
      std::find_if(open_.begin(), open_.end(), [&uri](const auto& source) { return source->uri == uri; });
  if (found == open_.end()) return {};
  std::unique_ptr<OpenSource> closed = std::move(*found);
  open_.erase(found);
  std::vector<Published> told{{uri, std::nullopt, {}, {}}};
  // Its partner is checked again, now with the file on disk.
  if (const OpenSource* partner = open_partner(*closed)) {
    for (Published& published : check(*partner)) told.push_back(std::move(published));
  }
  return told;
}

std::vector<Published> SourceDocuments::files_changed() {
  std::vector<Published> told;
  for (const auto& source : open_) {
    // A pair whose other source is open was told with it already.
    if (std::any_of(told.begin(), told.end(), [&](const Published& p) { return p.uri == source->uri; })) continue;
    for (Published& published : check(*source)) told.push_back(std::move(published));
  }
  return told;
}

const OpenSource* SourceDocuments::open_partner(const OpenSource& source) const {
  const std::string name = name_of_uri(source.uri);
  const OpenSource* best = nullptr;
  int best_score = -1;
  for (const auto& candidate : open_) {
    if (candidate->kind == source.kind || folder_of_uri(candidate->uri) != folder_of_uri(source.uri)) continue;
    const int score = partner_score(name, source.kind, name_of_uri(candidate->uri));
    if (score > best_score) {
      best = candidate.get();
      best_score = score;
    }
  }
  return best;
}

std::vector<Published> SourceDocuments::check(const OpenSource& source) {
  const OpenSource* partner = open_partner(source);
  // The other source from disk, when it is not open.
  std::optional<std::string> partner_bytes;
  std::string partner_uri;
  if (partner) {
    partner_bytes = partner->bytes;
    partner_uri = partner->uri;
  } else if (const auto path = path_of_uri(source.uri)) {
    const std::string name = name_of_uri(source.uri);
    const std::string folder = std::string(folder_of_uri(*path));
    std::string chosen;
    int chosen_score = 0;
    for (const std::string& candidate : folders_.names_in(folder)) {
      const int score = partner_score(name, source.kind, candidate);
      if (score > chosen_score) {
        chosen = candidate;
        chosen_score = score;
      }
    }
    if (!chosen.empty()) {
      partner_bytes = folders_.read(folder + "/" + chosen);
      if (partner_bytes) partner_uri = std::string(folder_of_uri(source.uri)) + "/" + uri_segment(chosen);
    }
  }

  const bool line_here = source.kind == SourceKind::line;
  SourceUris uris{};
  uris[static_cast<size_t>(file_of(source.kind))] = source.uri;
  if (partner_bytes) uris[static_cast<size_t>(file_of(other(source.kind)))] = partner_uri;

  std::vector<Diagnostic> diagnostics;
  std::shared_ptr<const CompiledTableRecords> table;
  if (!line_here && !partner_bytes) {
    Diagnostic alone;
    alone.source = SourceFile::train;
    alone.warning = Warning::no_line_source;
    const auto builder_name = scenario_name(name_of_uri(source.uri), SourceKind::train);
    const std::string expected = builder_name ? *builder_name + std::string(kLineSuffix) : "line.txt";
    alone.message = "no line source beside this train source: it is checked together with the line source of its "
                    "folder, \"" + expected + "\"";
    diagnostics.push_back(std::move(alone));
  } else {
    const std::string& line = line_here ? source.bytes : *partner_bytes;
    const std::string train = partner_bytes && line_here ? *partner_bytes : line_here ? std::string(kNoTrain) : source.bytes;
    // The names only label the compiled files, which nothing writes here.
    const Compilation compilation =
        compile_sources(SourceTexts{{line, {}}, {train, {}}}, ascii_identity("check", "0"), true, &diagnostics);
    table = std::make_shared<const CompiledTableRecords>(compilation.model.table);
    // A line source alone: what the stand-in train source drew is nobody's.
    if (line_here && !partner_bytes) {
      std::erase_if(diagnostics, [](const Diagnostic& d) { return d.source != SourceFile::line; });
    }
  }

  // Each open source of the pair gets its own diagnostics; what names no
  // source goes with the train source, or with the line source when only it is open.
  const bool train_open = source.kind == SourceKind::train || partner != nullptr;
  std::vector<Published> told;
  for (OpenSource* open : {find_open(source.uri), partner ? find_open(partner->uri) : nullptr}) {
    if (!open) continue;
    const SourceFile mine = file_of(open->kind);
    open->diagnostics.clear();
    for (const Diagnostic& d : diagnostics) {
      const bool nobodys = d.source == SourceFile::none && (mine == SourceFile::train || !train_open);
      if (d.source == mine || nobodys) {
        open->diagnostics.push_back(d);
      }
    }
    open->uris = uris;
    open->table = table;
    told.push_back({open->uri, open->version, open->diagnostics, uris});
  }
  return told;
}

}  // namespace scenario
