#pragma once

// What an editor shows of a source besides its diagnostics: hover texts for
// keywords, values and headers, the keywords and headers that can be written
// where the cursor is, and the outline of sections and records. Keywords
// come from the keyword table, fields from the record descriptions.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compiler/route_model.h"
#include "tools/lsp/source_outline.h"

namespace scenario {

struct HoverText {
  std::string markdown;
  SourceRange range;  // of the field hovered
};

// `table` is the compiled table of the last check, for the kilometre readings; none before one.
std::optional<HoverText> hover_at(const SourceOutline& outline, SourcePlace place,
                                  const std::array<TableRecord, kTableRecords>* table);

struct CompletionItem {
  std::string label;
  std::string detail;
  std::string documentation;  // markdown
  std::string snippet;        // with ${n:field} placeholders
  bool header = false;
};

struct Completions {
  SourceRange replaced;  // what was typed of the field so far
  std::vector<CompletionItem> items;
};

// Where a keyword belongs (the first field of a line), the keywords and headers of that part of the source.
Completions completions_at(const SourceOutline& outline, const ShownSource& source, SourcePlace place);

// A document symbol kind of the protocol.
enum class SymbolKind : int { namespace_ = 3, class_ = 5, field = 8, constant = 14, event = 24 };

struct OutlineSymbol {
  std::string name;
  std::string detail;
  SymbolKind kind = SymbolKind::constant;
  SourceRange range;
  SourceRange selection;
  std::vector<OutlineSymbol> children;
};

// The sections, each with its records: stations by name, the others by keyword and position.
std::vector<OutlineSymbol> symbols_of(const SourceOutline& outline);

}  // namespace scenario
