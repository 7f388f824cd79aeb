#pragma once

// The sources open in an editor, checked as the compile checks them: a line
// source together with the train source of its folder, open or on disk, so
// that a train source is checked against its line's cells and a change to
// either checks both again. A line source alone is checked as it is; a train
// source without a line source beside it is told so.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/route_model.h"
#include "tools/lsp/source_outline.h"

namespace scenario {

// The files of a folder, for the source of a pair that is not open.
class SourceFolders {
 public:
  virtual ~SourceFolders() = default;
  // The names of the regular files in the folder (UTF-8); none when it cannot be listed.
  virtual std::vector<std::string> names_in(const std::string& folder) = 0;
  virtual std::optional<std::string> read(const std::string& path) = 0;
};

using CompiledTableRecords = std::array<TableRecord, kTableRecords>;
// Where each source of a pair is, by SourceFile: the editor's URI, or empty.
using SourceUris = std::array<std::string, 4>;

struct OpenSource {
  std::string uri;
  SourceKind kind = SourceKind::line;
  int version = 0;
  std::string text;   // as the editor holds it (UTF-8)
  std::string bytes;  // the editor's text as the source file's Windows-1252 bytes
  SourceOutline outline;
  // Of the last check: this source's diagnostics, where the pair's sources
  // are (for related places and fix-its in the other one) and its compiled table.
  std::vector<Diagnostic> diagnostics;
  SourceUris uris;
  std::shared_ptr<const CompiledTableRecords> table;
};

// What to tell the editor about one source.
struct Published {
  std::string uri;
  std::optional<int> version;
  std::vector<Diagnostic> diagnostics;
  SourceUris uris;
};

class SourceDocuments {
 public:
  explicit SourceDocuments(SourceFolders& folders) : folders_(folders) {}

  // `language` is the editor's language id; the text is UTF-8.
  std::vector<Published> open(const std::string& uri, std::string_view language, int version, std::string_view text);
  std::vector<Published> change(const std::string& uri, int version, std::string_view text);
  std::vector<Published> close(const std::string& uri);
  // Files changed on disk: every open source is checked again.
  std::vector<Published> files_changed();

  const OpenSource* find(std::string_view uri) const;

 private:
  OpenSource* find_open(std::string_view uri);
  // Checks the pair `source` belongs to, and gives what to tell about each open source of it.
  std::vector<Published> check(const OpenSource& source);
  const OpenSource* open_partner(const OpenSource& source) const;

  SourceFolders& folders_;
  std::vector<std::unique_ptr<OpenSource>> open_;  // in the order they were opened
};

}  // namespace scenario
