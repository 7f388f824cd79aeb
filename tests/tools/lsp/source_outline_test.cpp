// The outline an editor is shown reads the records the compiler's readers
// read, each with the values they take: checked against the readers
// themselves on the builder's sources and on sources with mistakes.

#include "tools/lsp/source_outline.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "compiler/reading_context.h"
#include "compiler/source_reading.h"
#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"
#include "support/source_rows.h"

namespace scenario {
namespace {

using testing::lines;

// For every keyword field that selects a record, where the reading of its values ended.
class RecordEnds final : public AuthorSink, public LineListener, public TrainListener {
 public:
  // Notes which source is being read, so each end reported later is filed in the train map or the
  // line map.
  void source_text(SourceFile source, std::string_view) override { in_train = source == SourceFile::train; }
  // Both listeners are this object, so values_read from the line reader or the train reader
  // reaches the same pending keyword.
  LineListener& line() override { return *this; }
  TrainListener& train() override { return *this; }

  // All three field kinds go through field(); only whether the field selects a record matters, and
  // body_field's last flag is ignored.
  void general_field(const std::string&, SourcePlace place, bool selects) override { field(place, selects); }
  void body_field(const std::string&, SourcePlace place, bool selects, bool) override { field(place, selects); }
  void keyword_field(const std::string&, SourcePlace place, bool selects) override { field(place, selects); }
  // Both listeners' call, after each keyword field's values.
  void values_read(SourcePlace last) override { ended(last); }

  // Keys are the (line, column) of a selecting field, values the (line, column) of the last place
  // given to values_read after it.
  std::map<std::pair<int, int>, std::pair<int, int>> line_ends, train_ends;
  bool in_train = false;

 private:
  // A selecting field becomes pending; any other field clears it, so the values after it record
  // nothing.
  void field(SourcePlace place, bool selects) { keyword_ = selects ? std::optional(place) : std::nullopt; }
  void ended(SourcePlace last) {
    // A later end for the same keyword place replaces the earlier one; the reset makes a second
    // values_read with no new field record nothing.
    if (keyword_) (in_train ? train_ends : line_ends)[{keyword_->line, keyword_->column}] = {last.line, last.column};
    keyword_.reset();
  }
  std::optional<SourcePlace> keyword_;
};

// Builds the same map from the outline: each record's keyword start maps to where its last value
// starts, or to the keyword itself when it has no values.
std::map<std::pair<int, int>, std::pair<int, int>> outline_ends(const std::string& text, SourceKind kind) {
  const ShownSource shown("", text);
  std::map<std::pair<int, int>, std::pair<int, int>> ends;
  for (const OutlineRecord& record : outline_source(shown, kind).records) {
    const SourcePlace last = record.values.empty() ? record.keyword.start : record.values.back().range.start;
    ends[{record.keyword.start.line, record.keyword.start.column}] = {last.line, last.column};
  }
  return ends;
}

TEST(SourceOutline, TakesTheValuesTheReadersTake) {
  // Empty fields between commas, blanks around values, and "600    300" whose values are split by
  // blanks alone.
  const std::string blank_separated_line =
      lines({"[generale]", "lunghezza percorso, 5000", "ripetizione segnali 4 codici,    0    ,0", "[curve]",
             "curvad4, 600    300", "[cartelli]", "indicatori_vmax, 900, 60, 80, 80, 0, , , , 0",
             "cartello_indicatore, 350, (A)(B)", "[fine]"});
  // The clock's values are split by runs of blanks and followed by a trailing one.
  const std::string train_with_short_rows =
      lines({"[generale]", "orologio,    13              9             40 ", "velocita, 0, 80",
             "stazione, 0, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 10,0,0", "numero vetture, 4", "aderenza, 0, 100", "[fine]"});
  // The built-in sources, rendered as text, then the two written by hand.
  const std::pair<std::string, std::string> sources[] = {
      {render_text_file(line_source_lines()), render_text_file(train_source_lines())},
      {blank_separated_line, train_with_short_rows},
  };
  for (const auto& [line, train] : sources) {
    RouteModel model;
    RecordEnds ends;
    read_sources({{line, {}}, {train, {}}}, ascii_identity("T", "1"), true, model, ends);
    // Checked non-empty so an outline that finds nothing cannot pass by matching an empty map.
    ASSERT_FALSE(ends.line_ends.empty()) << line;
    ASSERT_FALSE(ends.train_ends.empty()) << train;
    // Equal maps mean the outline picks the same selecting keywords, and the same last value for
    // each, as the readers.
    EXPECT_EQ(outline_ends(line, SourceKind::line), ends.line_ends);
    EXPECT_EQ(outline_ends(train, SourceKind::train), ends.train_ends);
  }
}

TEST(SourceOutline, SectionsAndParts) {
  const std::string text = lines({"Titolo", "[generale]", "lunghezza percorso, 5000", "[pendenze]", "pendenza, 0, 0"});
  const ShownSource shown("", text);
  const SourceOutline outline = outline_source(shown, SourceKind::line);
  ASSERT_EQ(outline.headers.size(), 2u);
  EXPECT_EQ(outline.headers[1].text, "[pendenze]");
  EXPECT_EQ(outline.part_at({1, 3}), SourcePart::preamble);
  EXPECT_EQ(outline.part_at({3, 1}), SourcePart::general);
  EXPECT_EQ(outline.part_at({5, 1}), SourcePart::body);
  ASSERT_EQ(outline.records.size(), 2u);
  // section indexes headers, so 1 is "[pendenze]".
  EXPECT_EQ(outline.records[1].section, 1u);
  // values hold only the fields after the keyword: for "pendenza, 0, 0", index 1 is the second
  // "0".
  EXPECT_EQ(outline.records[1].values[1].text, "0");
}

}  // namespace
}  // namespace scenario
