/*
 * Builds a SourceOutline from a source's text in one forward pass. FieldScanner splits the text
 * into fields with their ranges. outline_source drops every field until one contains the general
 * header, then matches each later field against the keyword table for the source kind and part,
 * and reads as many values as each selected record describes. part_at later answers from the
 * starts recorded here.
 */
#include "tools/lsp/source_outline.h"

#include <algorithm>
#include <iterator>

#include "source/field_reader.h"

namespace scenario {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\r' || c == '\n'; }

bool before(SourcePlace a, SourcePlace b) { return a.line != b.line ? a.line < b.line : a.column < b.column; }

// The fields of a text as the field reader takes them, each with its range.
class FieldScanner {
 public:
  // Holds a reference to the source and a view of its text, so both must outlive the scanner; at_
  // only moves forward.
  explicit FieldScanner(const ShownSource& source) : source_(source), text_(source.text()) {}

  bool at_end() {
    skip_blanks_and_line_ends();
    return at_ >= text_.size();
  }

  // A keyword field, or a text value: up to a comma or a line end, blanks at its end left out.
  OutlineValue field() {
    // Skipping line ends here lets a record's values run on into later lines.
    skip_blanks_and_line_ends();
    const size_t start = at_;
    while (at_ < text_.size() && text_[at_] != ',' && !is_line_end(text_[at_])) ++at_;
    size_t stop = at_;
    while (stop > start && is_blank(text_[stop - 1])) --stop;
    take_separator();
    return value(start, stop);
  }

  // A number value: up to a comma, a blank or a line end; blanks and one separator after it.
  OutlineValue number() {
    skip_blanks_and_line_ends();
    const size_t start = at_;
    while (at_ < text_.size() && text_[at_] != ',' && !is_blank(text_[at_]) && !is_line_end(text_[at_])) ++at_;
    const size_t stop = at_;
    while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
    take_separator();
    return value(start, stop);
  }

 private:
  void skip_blanks_and_line_ends() {
    while (at_ < text_.size() && (is_blank(text_[at_]) || is_line_end(text_[at_]))) ++at_;
  }
  // Takes at most one separator, with CR LF counting as one; a second comma stays, so "a,,b" reads
  // an empty field between a and b.
  void take_separator() {
    if (at_ >= text_.size()) return;
    if (text_[at_] == ',' || text_[at_] == '\n') {
      ++at_;
    } else if (text_[at_] == '\r') {
      ++at_;
      if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    }
  }
  OutlineValue value(size_t start, size_t stop) const {
    return {{source_.place_of(start), source_.place_of(stop)}, std::string(text_.substr(start, stop - start))};
  }

  const ShownSource& source_;
  std::string_view text_;
  size_t at_ = 0;
};

// Appends one record kind for each table entry that selects the field, so a field matching several
// entries yields several records.
template <typename Keyword, size_t N, typename Record>
void add_selected(const Keyword (&table)[N], const std::string& field, std::vector<RecordKind>& selected) {
  for (const Keyword& keyword : table) {
    if (keyword.match.selects(field)) selected.emplace_back(Record{keyword.record});
  }
}

}  // namespace

const RecordDescription& description_of(RecordKind record) {
  return std::visit([](auto kind) -> const RecordDescription& { return description_of(kind); }, record);
}

SourcePart SourceOutline::part_at(SourcePlace place) const {
  // A place exactly at the end of the general header is not before it, so it already counts as
  // general. A train source never has a body.
  if (!general_start || before(place, *general_start)) return SourcePart::preamble;
  if (kind == SourceKind::train || !body_start || before(place, *body_start)) return SourcePart::general;
  return SourcePart::body;
}

SourceOutline outline_source(const ShownSource& source, SourceKind kind) {
  SourceOutline outline;
  outline.kind = kind;
  FieldScanner in(source);
  while (!in.at_end()) {
    const OutlineValue field = in.field();
    // Until the general header appears, every field is tested against it and otherwise dropped, so
    // the preamble yields no record; the header becomes headers[0].
    if (!outline.general_start) {
      if (contains_any_case(field.text, kGeneralHeader)) {
        outline.headers.push_back({field.range, field.text});
        outline.general_start = field.range.end;
      }
      continue;
    }
    if (is_comment(field.text)) continue;
    std::vector<RecordKind> selected;
    // Set before this field's own header test, so the field that starts the body is still matched
    // against the general keywords.
    const bool in_body = kind == SourceKind::line && outline.body_start.has_value();
    if (kind == SourceKind::train) {
      add_selected<TrainKeyword, std::size(kTrainRecords), TrainRecord>(kTrainRecords, field.text, selected);
    } else if (in_body) {
      add_selected<LineBodyKeyword, std::size(kLineBodyRecords), LineBodyRecord>(kLineBodyRecords, field.text, selected);
    } else {
      add_selected<LineGeneralKeyword, std::size(kLineGeneralRecords), LineGeneralRecord>(kLineGeneralRecords,
                                                                                            field.text, selected);
    }
    const size_t section = outline.headers.size() - 1;
    for (const RecordKind& record : selected) {
      OutlineRecord read{record, field.range, field.text, {}, section};
      for (const FieldDescription& value : description_of(record).fields) {
        if (in.at_end()) break;
        // Each selected record reads its values in turn from the text after the keyword, and it
        // keeps fewer values when the text ends.
        read.values.push_back(value.text ? in.field() : in.number());
      }
      outline.records.push_back(std::move(read));
    }
    if (looks_like_section_header(field.text)) {
      outline.headers.push_back({field.range, field.text});
      // Only the first header after the general one marks a line source's body; later headers just
      // add sections.
      if (kind == SourceKind::line && !outline.body_start) outline.body_start = field.range.start;
    }
  }
  return outline;
}

}  // namespace scenario
