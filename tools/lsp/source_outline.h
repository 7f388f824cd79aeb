#pragma once

// A source read for an editor: where its sections begin, and each record the
// reader would read, with the range of its keyword and of each of its
// values. It reads fields as the compiler's readers do (a field ends at a
// comma or a line end, a number at a blank too, a keyword is recognised by
// the texts it contains), but goes on after any mistake, so that hover,
// completion and the outline work in a source that does not compile.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/record_fields.h"
#include "compiler/source_keywords.h"

namespace scenario {

enum class SourceKind : uint8_t { line, train };

using RecordKind = std::variant<LineGeneralRecord, LineBodyRecord, TrainRecord>;

const RecordDescription& description_of(RecordKind record);

struct OutlineValue {
  SourceRange range;
  std::string text;  // as written (Windows-1252)
};

struct OutlineRecord {
  RecordKind record;
  SourceRange keyword;
  std::string keyword_text;          // as written (Windows-1252)
  std::vector<OutlineValue> values;  // in the order of the record's fields; fewer where the text ends
  size_t section = 0;                // the header it stands under: an index into headers
};

struct OutlineHeader {
  SourceRange range;
  std::string text;  // as written (Windows-1252)
};

// Where a field stands: where a keyword belongs, which part decides which.
enum class SourcePart : uint8_t { preamble, general, body };

struct SourceOutline {
  SourceKind kind = SourceKind::line;
  std::vector<OutlineHeader> headers;  // [generale] first, when there is one
  std::vector<OutlineRecord> records;
  // Where the general section and the line source's body begin, once they do.
  std::optional<SourcePlace> general_start;
  std::optional<SourcePlace> body_start;

  SourcePart part_at(SourcePlace place) const;
};

SourceOutline outline_source(const ShownSource& source, SourceKind kind);

}  // namespace scenario
