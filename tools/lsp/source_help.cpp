/*
 * Answers an editor's hover, completion and outline questions from a SourceOutline. hover_at finds
 * the header, keyword or value under a place and builds Markdown from the record's description;
 * for a value, it also says where a route position lands and, when a compiled table is given, its
 * kilometre reading. completions_at offers, as snippets, the keywords and headers that fit the
 * part of the source at the cursor. symbols_of nests each record under its section header. Text
 * taken from the source is Windows-1252 and is converted to UTF-8 before it is shown.
 */
#include "tools/lsp/source_help.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "compiler/cell_rules.h"
#include "compiler/source_checks.h"
#include "source/field_reader.h"
#include "source/windows1252.h"
#include "tools/compiled_summary.h"
#include "tools/compiled_text.h"

namespace scenario {
namespace {

// The range includes both ends: lines are compared first, then columns, so a place on the end
// column is inside.
bool within(SourcePlace place, const SourceRange& range) {
  const auto not_after = [](SourcePlace a, SourcePlace b) {
    return a.line != b.line ? a.line < b.line : a.column <= b.column;
  };
  return not_after(range.start, place) && not_after(place, range.end);
}

// The whole text must be an integer, so "12.5", " 12" and the empty text give none.
std::optional<int64_t> whole_number(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// For a keyword with fields a and b, this gives "`keyword, a, b`".
std::string record_line(std::string_view keyword, const RecordDescription& description) {
  std::string line = "`";
  line += keyword;
  for (const FieldDescription& field : description.fields) {
    line += ", ";
    line += field.name;
  }
  return line + "`";
}

// A Markdown table with one row per field of the record.
std::string field_table(const RecordDescription& description) {
  std::string table = "| field | unit | range |\n|---|---|---|\n";
  for (const FieldDescription& field : description.fields) {
    table += "| " + std::string(field.name) + " | " + std::string(field.unit) + " | " + std::string(field.range) +
             " |\n";
  }
  return table;
}

std::string keyword_hover(const OutlineRecord& record) {
  const RecordDescription& description = description_of(record.record);
  const std::string keyword = cp1252_to_utf8(record.keyword_text);
  return "**" + keyword + "**: " + std::string(description.summary) + "\n\n" + record_line(keyword, description) +
         "\n\n" + field_table(description);
}

// Cell c covers c*kCellLength up to the metre just before cell c+1 begins, both ends included.
std::string cell_metres(int64_t cell) {
  return "metres " + std::to_string(cell * kCellLength) + " to " + std::to_string(cell * kCellLength + kCellLength - 1);
}

// Where a route position lands: its cell, the cell after it for a board, the kilometre reading.
std::string landing(const FieldDescription& field, int64_t position,
                    const std::array<TableRecord, kTableRecords>* table) {
  std::string text;
  // The field's description decides what is said; a field that lands nowhere gets no text.
  switch (field.lands) {
    case Lands::nowhere:
      return "";
    case Lands::on_route:
      text = "At " + std::to_string(position) + " m";
      break;
    case Lands::in_own_cell: {
      const int64_t cell = cell_of_position(position);
      text = "At " + std::to_string(position) + " m, in cell " + std::to_string(cell) + " (" + cell_metres(cell) + ")";
      break;
    }
    case Lands::in_next_cell: {
      const int64_t cell = board_cell(position);
      text = "At " + std::to_string(position) + " m, standing in cell " + std::to_string(cell) + " (" +
             cell_metres(cell) + "), the cell after that of its position";
      break;
    }
  }
  // The kilometre reading is added only when a compiled table is given, and the references are
  // worked out again on each hover.
  if (table) {
    const std::vector<KmReference> references = km_references(*table);
    if (const auto reading = km_reading_m(references, static_cast<double>(position))) {
      // The cast drops any fractional part of the reading before it is formatted.
      text += "; kilometre reading km " + km_text(static_cast<int64_t>(*reading));
    }
  }
  return text + ".";
}

std::string value_hover(const OutlineRecord& record, size_t index,
                        const std::array<TableRecord, kTableRecords>* table) {
  const RecordDescription& description = description_of(record.record);
  const FieldDescription& field = description.fields[index];
  const std::string keyword = cp1252_to_utf8(record.keyword_text);
  std::string text = "**" + std::string(field.name) + "**";
  if (!field.unit.empty()) text += " (" + std::string(field.unit) + ")";
  text += ": value " + std::to_string(index + 1) + " of the " + keyword + " record\n\n" + std::string(field.range);
  // Where the value lands is added only when the value is a whole number and the field lands
  // somewhere; value numbers shown to the reader start at 1.
  if (const auto number = whole_number(record.values[index].text); number && field.lands != Lands::nowhere) {
    text += "\n\n" + landing(field, *number, table);
  }
  return text + "\n\n" + record_line(keyword, description);
}

std::string header_hover(const SourceOutline& outline, const OutlineHeader& header) {
  const std::string shown = cp1252_to_utf8(header.text);
  const std::string name = lower_case(header.text);
  // The general header is found anywhere in the lowercased header text, and it is tested before
  // the end header.
  if (contains(name, kGeneralHeader)) {
    return "**" + shown + "**: the general section begins here; nothing before it is read";
  }
  if (name == kEndHeader) {
    return "**" + shown + "**: the source's last line, so that no record is the last field of the file, which is "
           "never read as a record";
  }
  std::string text = "**" + shown + "**: a section header; it groups the records for a person reading the file, and "
                     "every record counts under any header";
  // Only in a line source, and only for the header that begins exactly where the body starts.
  if (outline.kind == SourceKind::line && outline.body_start && header.range.start == *outline.body_start) {
    text += ". As the first header after " + std::string(kGeneralHeader) + ", it ends the general section";
  }
  return text;
}

// The first table entry whose match selects the spelling decides the record.
template <typename Keyword, size_t N>
std::optional<RecordKind> record_selected(const Keyword (&table)[N], std::string_view spelling) {
  for (const Keyword& keyword : table) {
    if (keyword.match.selects(spelling)) return RecordKind(keyword.record);
  }
  return std::nullopt;
}

CompletionItem keyword_item(std::string_view spelling, RecordKind record) {
  const RecordDescription& description = description_of(record);
  CompletionItem item;
  item.label = spelling;
  item.detail = description.summary;
  item.documentation = record_line(spelling, description) + "\n\n" + field_table(description);
  item.snippet = spelling;
  int number = 1;
  for (const FieldDescription& field : description.fields) {
    // Tab stops are numbered from 1 in field order: fields a and b give "keyword, ${1:a}, ${2:b}".
    item.snippet += ", ${" + std::to_string(number++) + ":" + std::string(field.name) + "}";
  }
  return item;
}

CompletionItem header_item(std::string_view header) {
  CompletionItem item;
  item.label = header;
  item.detail = "section header";
  item.snippet = header;
  item.header = true;
  return item;
}

SymbolKind symbol_kind(const RecordKind& record) {
  if (const auto* body = std::get_if<LineBodyRecord>(&record)) {
    // Gradient, curve and mountain records show as fields; every other line body record shows as a
    // constant.
    return *body == LineBodyRecord::gradient || *body == LineBodyRecord::curve || *body == LineBodyRecord::mountain
               ? SymbolKind::field
               : SymbolKind::constant;
  }
  if (const auto* train = std::get_if<TrainRecord>(&record)) {
    if (*train == TrainRecord::station) return SymbolKind::class_;
    if (*train == TrainRecord::signal) return SymbolKind::event;
  }
  return SymbolKind::constant;
}

OutlineSymbol record_symbol(const OutlineRecord& record) {
  const RecordDescription& description = description_of(record.record);
  const std::string keyword = cp1252_to_utf8(record.keyword_text);
  OutlineSymbol symbol;
  symbol.kind = symbol_kind(record.record);
  symbol.selection = record.keyword;
  // The symbol runs from the keyword to the end of its last value.
  symbol.range = {record.keyword.start, record.values.empty() ? record.keyword.end : record.values.back().range.end};
  const bool station = std::holds_alternative<TrainRecord>(record.record) &&
                       std::get<TrainRecord>(record.record) == TrainRecord::station;
  const bool positioned = !description.fields.empty() && description.fields[0].lands != Lands::nowhere;
  const std::string first = record.values.empty() ? "" : cp1252_to_utf8(record.values[0].text);
  // A station with every value present and a non-empty last value is named by that last value.
  if (station && record.values.size() == description.fields.size() && !record.values.back().text.empty()) {
    symbol.name = cp1252_to_utf8(record.values.back().text);
    symbol.detail = keyword + " at " + first + " m";
  } else if (positioned && !first.empty()) {
    symbol.name = keyword + " " + first + " m";
    symbol.detail = description.summary;
  } else {
    symbol.name = keyword;
    for (const OutlineValue& value : record.values) {
      symbol.detail += (symbol.detail.empty() ? "" : ", ") + cp1252_to_utf8(value.text);
    }
  }
  return symbol;
}

}  // namespace

std::optional<HoverText> hover_at(const SourceOutline& outline, SourcePlace place,
                                  const std::array<TableRecord, kTableRecords>* table) {
  // Headers are checked before records.
  for (const OutlineHeader& header : outline.headers) {
    if (within(place, header.range)) return HoverText{header_hover(outline, header), header.range};
  }
  // The records are in file order: the first whose keyword or values reach the place.
  const auto after = std::find_if(outline.records.begin(), outline.records.end(), [&](const OutlineRecord& record) {
    const SourcePlace last = record.values.empty() ? record.keyword.end : record.values.back().range.end;
    return last.line > place.line || (last.line == place.line && last.column >= place.column);
  });
  // The search stops at the first record whose keyword begins on a line after the place.
  for (auto record = after; record != outline.records.end() && record->keyword.start.line <= place.line; ++record) {
    if (within(place, record->keyword)) return HoverText{keyword_hover(*record), record->keyword};
    for (size_t i = 0; i < record->values.size(); ++i) {
      if (within(place, record->values[i].range)) {
        return HoverText{value_hover(*record, i, table), record->values[i].range};
      }
    }
  }
  return std::nullopt;
}

Completions completions_at(const SourceOutline& outline, const ShownSource& source, SourcePlace place) {
  Completions completions;
  const std::optional<std::string_view> line = source.line(place.line);
  const std::string_view text = line ? *line : std::string_view();
  // place.column counts from 1; a column of 1 or less maps to 0, and the result is clamped to the
  // line's length, so column 5 on "ab" gives 2.
  const auto at = std::min(static_cast<size_t>(std::max(place.column, 1) - 1), text.size());
  // This is the first non-blank character, or the cursor itself when only blanks come before it.
  const size_t first = std::min(text.find_first_not_of(" \t"), at);
  // Past a comma, the cursor is among a record's values.
  if (text.substr(first, at - first).find(',') != std::string_view::npos) return completions;
  // The replaced range runs from the first non-blank character to the cursor, in columns counted
  // from 1 again.
  completions.replaced = {{place.line, static_cast<int>(first) + 1}, {place.line, static_cast<int>(at) + 1}};
  switch (outline.part_at(place)) {
    // Before the general header, only that header is offered.
    case SourcePart::preamble:
      completions.items.push_back(header_item(kGeneralHeader));
      return completions;
    // Each source kind has its own keyword and header lists for its general part; the general
    // header itself is never offered again there.
    case SourcePart::general:
      if (outline.kind == SourceKind::line) {
        for (const std::string_view spelling : kLineGeneralKeywords) {
          if (const auto record = record_selected(kLineGeneralRecords, spelling)) {
            completions.items.push_back(keyword_item(spelling, *record));
          }
        }
        for (const std::string_view header : kLineHeaders) {
          if (header != kGeneralHeader) completions.items.push_back(header_item(header));
        }
        return completions;
      }
      for (const std::string_view spelling : kTrainKeywords) {
        if (const auto record = record_selected(kTrainRecords, spelling)) {
          completions.items.push_back(keyword_item(spelling, *record));
        }
      }
      for (const std::string_view header : kTrainHeaders) {
        if (header != kGeneralHeader) completions.items.push_back(header_item(header));
      }
      return completions;
    // The body offers the line source's body keywords and headers.
    case SourcePart::body:
      for (const std::string_view spelling : kLineBodyKeywords) {
        if (const auto record = record_selected(kLineBodyRecords, spelling)) {
          completions.items.push_back(keyword_item(spelling, *record));
        }
      }
      for (const std::string_view header : kLineHeaders) {
        if (header != kGeneralHeader) completions.items.push_back(header_item(header));
      }
      return completions;
  }
  // Reached only for a SourcePart value that none of the cases names.
  return completions;
}

std::vector<OutlineSymbol> symbols_of(const SourceOutline& outline) {
  // There is one section per header, in header order; record.section indexes into this list.
  std::vector<OutlineSymbol> sections;
  for (const OutlineHeader& header : outline.headers) {
    OutlineSymbol section;
    section.name = cp1252_to_utf8(header.text);
    section.kind = SymbolKind::namespace_;
    section.range = header.range;
    section.selection = header.range;
    sections.push_back(std::move(section));
  }
  for (const OutlineRecord& record : outline.records) {
    // A record whose section index has no header, such as one before the first header, is left out
    // of the outline.
    if (record.section >= sections.size()) continue;
    OutlineSymbol& section = sections[record.section];
    OutlineSymbol symbol = record_symbol(record);
    // Each record stretches its section's range to its own end, so a section ends at its last
    // record.
    section.range.end = symbol.range.end;
    section.children.push_back(std::move(symbol));
  }
  return sections;
}

}  // namespace scenario
