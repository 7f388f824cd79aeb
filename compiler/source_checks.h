#pragma once

// What the checks of both sources share: the diagnostics they add to, which
// record put each marker into the cells (so a record refused for its cell can
// name the one already there), where each station stands, and the kilometre
// references as the line source wrote them (the train half finds their error
// 2). The warnings of each source are told by LineChecks and TrainChecks, the
// failures by AuthorChecks::failed.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/build_errors.h"
#include "compiler/diagnostics.h"
#include "compiler/records_read.h"
#include "compiler/route_model.h"
#include "compiler/source_keywords.h"
#include "source/input_error.h"

namespace scenario {

// The candidate a field most likely misspells: within a few edits (a letter
// left out, added, changed or two swapped), or the whole keyword the field is
// a word of; none when nothing is close.
std::optional<std::string_view> closest_keyword(std::string_view field, std::span<const std::string_view> candidates);

std::string lower_case(std::string_view text);  // A-Z as a-z
std::string quoted(std::string_view text);      // the text in double quotes

// A field that holds a number where a keyword belongs.
bool looks_like_number(std::string_view field);

// Another record a diagnostic concerns (or a field of one), with what it is to the diagnostic.
struct RelatedRecord {
  RecordRef record;
  std::string message;
};

// A fix-it as the checks know it: what to write, and where, relative to the
// diagnostic's place. Each alternative is one fix-it.
struct Rewrite {
  enum class Where : uint8_t {
    field,        // replaces field `field` of the record: 0 its keyword, n its n-th value
    line_before,  // a line of its own before the diagnostic's line
    text_end,     // a line of its own after the last line
  };
  Where where = Where::field;
  int field = 0;
  std::vector<std::string> alternatives;  // UTF-8
};

// What a diagnostic says besides its code and message. SourceChecks derives
// from it, in one place, the diagnostic's range, related places and fix-its.
struct Said {
  std::string hint;  // what to write instead; told after the message and "; "
  std::optional<int32_t> position_m;
  std::optional<int32_t> cell;
  std::vector<RelatedRecord> related;
  std::optional<Rewrite> rewrite;
};

// Said of a record where it lands on the route.
Said located(std::optional<int32_t> position_m, std::optional<int32_t> cell = std::nullopt);
// Said with a fix-it, and the hint that goes with it.
Said rewriting(Rewrite rewrite, std::string hint = {});

struct KmReferenceRecord {
  SourcePlace place;
  std::string keyword;
  int32_t position_m = 0;
  int32_t value_m = 0;
};

class SourceChecks {
 public:
  explicit SourceChecks(std::vector<Diagnostic>& out) : out_(out) {}

  // The message, then "; " and the hint when there is one.
  void warn(Warning warning, SourceFile source, std::optional<SourcePlace> place, const std::string& message,
            const Said& said = {});
  // The message is the error's meaning, then ": " and `detail` when there is one, then "; " and the hint.
  void error(BuildErrorCode code, SourceFile source, std::optional<SourcePlace> place, const std::string& detail,
             const Said& said = {});

  // The text as a whole: an empty source, lines written in UTF-8, a last line
  // that is not the end header.
  void check_text(SourceFile source, std::string_view text);
  bool is_empty(SourceFile source) const { return empty_[static_cast<size_t>(source)]; }

  // The line half stopped on `error`: the train source is not read at all.
  void train_source_not_read(const BuildError& error);
  // The place of the record at which the line source's error 15 ended its records.
  std::optional<SourcePlace> line_records_end;

  // A record put a marker into `cell`.
  void placed(int64_t cell, SourceFile source, SourcePlace place);
  // The record that put the marker into `cell`, when one of the sources did.
  std::optional<RecordRef> placed_by(int64_t cell) const;
  // What holds `cell`, as told to a record of `asking`: "a signal (line 41)",
  // "a sign board (line 12 of the line source)".
  std::string holder_of(const RouteModel& model, int64_t cell, SourceFile asking) const;

  // The three references as the line source last wrote each, for error 2.
  std::array<std::optional<KmReferenceRecord>, 3> km_references;
  // Where station n's record stands, at n - 1.
  std::vector<SourcePlace> station_places;
  // Every record read and placed, for the checks of the route as a whole.
  RecordsRead records;

 private:
  // The diagnostic as told, its range, related places and fix-its derived from what was said.
  void tell(Diagnostic diagnostic, const Said& said);
  const ShownSource& shown(SourceFile source) const;
  FixIt fix_for(const Diagnostic& diagnostic, const Rewrite& rewrite, const std::string& alternative) const;
  // A fix-it for each UTF-8 line: its characters written as Windows-1252 ones.
  void check_utf8_line(SourceFile source, int number, std::string_view line);

  std::vector<Diagnostic>& out_;
  std::array<bool, 4> empty_{};                        // by SourceFile
  std::array<std::optional<ShownSource>, 4> texts_{};  // by SourceFile, once told
  std::unordered_map<int64_t, RecordRef> placed_;
};

// The fields a reader meets where a keyword belongs. A field that selects no
// record is passed over, and so, one by one, are the values after it: one
// warning a line is enough, and a value a record does not take is told apart
// from a keyword nobody knows.
class KeywordFields {
 public:
  KeywordFields(SourceChecks& shared, SourceFile source, std::span<const std::string_view> headers)
      : shared_(shared), source_(source), headers_(headers) {}

  // A field that selects a record; `read` is false when the reader passes over
  // that record and its values (a curve without the route plan).
  void selects(const std::string& field, SourcePlace place, bool read);
  // A field that selects nothing. Says what there is to say about comments,
  // headers, values out of place and lines already told about, and returns
  // true when the caller is to say what the field is instead.
  bool needs_naming(const std::string& field, SourcePlace place);
  // The caller warned about the field: the rest of its line goes unsaid.
  void warn_and_pass_line(Warning warning, const std::string& message, SourcePlace place, const Said& said = {});
  // After a record's values: a last value on a later line means the record ran short.
  void values_read(SourcePlace last_value);

  const std::string& keyword() const { return keyword_; }  // of the record being read, as written
  SourcePlace place() const { return place_; }

 private:
  SourceChecks& shared_;
  SourceFile source_;
  std::span<const std::string_view> headers_;
  std::string keyword_;
  SourcePlace place_;
  bool reading_record_ = false;  // a record's values are being read
  int record_line_ = 0;          // where the last record read stands
  int passed_line_ = 0;          // a line whose remaining fields need no word
};

// What the checks of either source share: the record in hand (the one whose
// keyword field the reader named last) and what any record with a position
// may be told.
class RecordChecks {
 protected:
  RecordChecks(SourceChecks& shared, const RouteModel& model, SourceFile source,
               std::span<const std::string_view> headers)
      : shared_(shared), model_(model), fields_(shared, source, headers), source_(source) {}

  // The fields before the general header, which are not read: a title there
  // is harmless, a record's keyword or a section header is told once the
  // header is found.
  void preamble_field(const std::string& field, SourcePlace place);
  void general_header_found();

  // About the record in hand.
  void warn(Warning warning, const std::string& message, Said said = {});
  std::string record_at(int64_t position) const;  // the record's keyword as written, "at 4000 m"

  // The record in hand was read and placed: noted in `list` for the checks of the route as a whole.
  template <typename Record>
  void note_read(std::vector<Read<Record>>& list, Record record) {
    list.push_back({std::move(record), {source_, fields_.place()}, shared_.records.next_sequence()});
  }

  // The record's marker went into `cell`: it is noted as the holder, and told
  // when its position is off the 50 m cells or past the end of the line.
  void placed_at(int32_t position, int64_t cell);
  // `what` (a position, a start, a length), value `field` of the record, off the 50 m cells.
  void check_off_grid(const std::string& what, int field, int32_t value, int32_t position,
                      std::optional<int32_t> cell);
  // Speed `speed`, value `field` of the record, off the 5 km/h steps that `keeper` keeps.
  void check_speed_step(int field, int32_t speed, const std::string& keeper, int32_t position, int32_t cell);
  // A record that starts, or reaches, past the end of the line.
  void check_past_end(int32_t start, int64_t end, std::optional<int32_t> cell);

  SourceChecks& shared_;
  const RouteModel& model_;
  KeywordFields fields_;
  SourceFile source_;
  std::optional<SourcePlace> record_before_general_;
};

std::string metres(int64_t value);  // "4000 m"
// station 3 "B"
std::string station_named(int32_t number, const TableRecord& station);
// The multiples of `step` on either side of `value`: "950 or 1000".
std::string multiples_around(int32_t value, int32_t step);

// "the pendenza at 4000 m": a record by its keyword field as written (Windows-1252) and its position.
std::string record_at(std::string_view keyword, int64_t position);

// "did you mean" and the keyword in quotes, with a fix-it writing it, for a near miss; or nothing said.
Said did_you_mean(std::string_view field, std::span<const std::string_view> candidates);
// The two multiples of `step` around `value`, as a hint and fix-its for value `field` of the record.
Said write_multiple(int field, int32_t value, int32_t step);

// "line 12", or "line 12 of the train source" when told to a record of the other source.
std::string line_reference(const RecordRef& record, SourceFile asking);

}  // namespace scenario
