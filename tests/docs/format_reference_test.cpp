// The authors' format reference (docs/line_source.md, docs/train_source.md)
// held against the compiler, so that it cannot drift from the code: its
// examples compile without a build error and every record in them takes
// effect, and every keyword the readers recognise and every header and
// keyword the builder writes is in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "crew/crew_facts.h"
#include "compiler/compile.h"
#include "compiler/diagnostics.h"
#include "compiler/source_keywords.h"
#include "documents/crew_documents.h"
#include "documents/crew_sheet.h"
#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"
#include "source/windows1252.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

// The three reference pages, named relative to SCENARIO_DOCS_DIR; each test reads its page afresh
// through reference().
constexpr std::string_view kLineReference = "line_source.md";
constexpr std::string_view kTrainReference = "train_source.md";
constexpr std::string_view kCrewReference = "crew_sheet.md";

// Joins the page name onto SCENARIO_DOCS_DIR, a path set by the build, and reads the whole file.
std::string reference(std::string_view name) {
  return testing::read_file(std::filesystem::path(SCENARIO_DOCS_DIR) / name);
}

// The code blocks of a Markdown text fenced as ```tag.
std::vector<std::string> fenced_blocks(const std::string& markdown, std::string_view tag) {
  // A block opens only on a line equal to "```" followed by the tag, with nothing after it, and
  // closes at the next line that starts with "```". The lines in between are kept, each ending in
  // "\n".
  std::vector<std::string> blocks;
  // Empty while outside a fence, and holding the text gathered so far while inside one: emplace
  // opens a block and reset closes it.
  std::optional<std::string> block;
  std::istringstream lines(markdown);
  std::string line;
  while (std::getline(lines, line)) {
    // Tested before the opening case, so inside a block any fence line closes it, even another
    // "```" line with the same tag.
    if (block && line.starts_with("```")) {
      blocks.push_back(*block);
      block.reset();
    } else if (block) {
      *block += line + "\n";
    } else if (line == "```" + std::string(tag)) {
      block.emplace();
    }
  }
  // A block still open at the end of the text is not returned.
  return blocks;
}

// A page's example as an author saves it: Windows-1252 with CR LF line ends
// (the page shows it in UTF-8).
std::string as_saved(const std::string& example) {
  // getline drops each "\n" and CR LF is put in its place, so "a\nb" becomes "a\r\nb\r\n", a last
  // line with no newline included. cp1252 then turns the text into Windows-1252 bytes.
  std::string text;
  std::istringstream lines(example);
  std::string line;
  while (std::getline(lines, line)) text += line + "\r\n";
  return cp1252(text);
}

// How the reference writes a keyword or header: as code. Built by appending:
// g++ 12 flags a literal before a string under -O3.
std::string as_code(std::string_view text) {
  // For "pendenza" this gives "`pendenza`", the form the pages are searched for.
  std::string code(1, '`');
  code.append(text);
  code += '`';
  return code;
}

// The line text goes first and the train text second, each paired with an empty second member,
// under a fixed identity of "Reference" and "1". diagnostics defaults to null for callers that
// look only at the result.
Compilation compile(const std::string& line, const std::string& train, std::vector<Diagnostic>* diagnostics = nullptr) {
  const SourceTexts sources{{line, {}}, {train, {}}};
  return compile_sources(sources, ascii_identity("Reference", "1"), true, diagnostics);
}

std::string error_of(const Compilation& compiled) {
  return "build error " + std::to_string(compiled.error.number()) + " at " + std::to_string(compiled.error.position) +
         " m, source line " + std::to_string(compiled.error.place.line);
}

// The rows of a source whose keyword field is `keyword`, each as its fields.
std::vector<std::vector<std::string>> rows_of(const std::string& source, std::string_view keyword) {
  // Each line loses a trailing CR, left by the CR LF of as_saved, and is split on commas. Each
  // field loses its leading blanks only, and an all-blank field becomes empty. getline gives no
  // empty field after a final comma. A row is kept when its first field equals keyword exactly.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(source);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream parts(line);
    std::string field;
    while (std::getline(parts, field, ',')) {
      const size_t first = field.find_first_not_of(' ');
      fields.push_back(first == std::string::npos ? std::string() : field.substr(first));
    }
    if (!fields.empty() && fields.front() == keyword) rows.push_back(fields);
  }
  return rows;
}

// The count of route cells carrying this marker, compared below with the number of source rows
// that place it.
size_t cells_marked(const RouteModel& model, uint8_t marker) {
  return static_cast<size_t>(std::count_if(model.cells.begin(), model.cells.end(),
                                           [marker](const Cell& cell) { return cell.marker == marker; }));
}

TEST(FormatReference, ExamplesCompileWithoutABuildErrorAndEveryRowTakesEffect) {
  const std::vector<std::string> lines = fenced_blocks(reference(kLineReference), "line-source");
  const std::vector<std::string> trains = fenced_blocks(reference(kTrainReference), "train-source");
  // Each page must hold exactly one complete example, so there is a single line source and a
  // single train source to compile together.
  ASSERT_EQ(lines.size(), 1u) << "one complete line source example";
  ASSERT_EQ(trains.size(), 1u) << "one complete train source example";
  const std::string line = as_saved(lines.front());
  const std::string train = as_saved(trains.front());

  std::vector<Diagnostic> diagnostics;
  const Compilation compiled = compile(line, train, &diagnostics);
  // The status is checked first, since the error and the model mean nothing unless compilation ran
  // to its end.
  ASSERT_EQ(compiled.status, CompileStatus::compiled);
  EXPECT_FALSE(compiled.error.is_set()) << error_of(compiled);
  // An example to copy from draws no warning either.
  for (const Diagnostic& diagnostic : diagnostics) ADD_FAILURE() << diagnostic.message;
  const RouteModel& model = compiled.model;

  // A row that lost or gained a field would shift every row after it: the
  // stations and boards are all there, with their names and texts as written.
  const auto stations = rows_of(train, "stazione");
  // Station texts fill the table from entry 1 in row order, each taken from the row's last field.
  // The entry just past the last station must be empty, so two stazione rows fill entries 1 and 2
  // and leave entry 3 blank.
  ASSERT_FALSE(stations.empty());
  for (size_t j = 0; j < stations.size(); ++j) EXPECT_EQ(model.table[j + 1].text, stations[j].back());
  EXPECT_EQ(model.table[stations.size() + 1].text, "");
  const auto sign_boards = rows_of(line, "cartello_indicatore");
  ASSERT_FALSE(sign_boards.empty());
  // Sign board texts count down from kSignFloorStart: the first row's third field goes there, the
  // second goes one entry lower, and so on.
  for (size_t i = 0; i < sign_boards.size(); ++i) EXPECT_EQ(model.table[kSignFloorStart - i].text, sign_boards[i][2]);
  EXPECT_EQ(cells_marked(model, kSignBoard), sign_boards.size());
  // Each kind of row that places a marker on a cell, with the source it is written in.
  // rallentamento appears twice because each of its rows is counted against both a start marker
  // and an end marker.
  const struct {
    const std::string& source;
    std::string_view keyword;
    uint8_t marker;
  } placed[] = {
      {line, "indicatori_vmax", kSpeedBoard}, {train, "segnale", kSignal},     {train, "rallentamento", kSlowdownStart},
      {train, "rallentamento", kSlowdownEnd}, {train, "stazione", kStopPoint},
  };
  for (const auto& kind : placed) {
    SCOPED_TRACE(kind.keyword);
    const size_t rows = rows_of(kind.source, kind.keyword).size();
    // Requiring at least one row keeps the equality below from passing as 0 == 0 when the example
    // leaves a kind out.
    EXPECT_GT(rows, 0u);
    EXPECT_EQ(cells_marked(model, kind.marker), rows);
  }
}

// Where the fixtures put a record: the line source's general section, the line source's body after
// "[pendenze]", or the train source's general section.
enum class Section { line_general, line_body, train };

// A minimal line source, built as "[generale]", then a route length of 1000 unless the record is
// itself a route length, then the record in its section, "[pendenze]" and "[fine]". For "pendenza,
// 0, 5" in line_body this gives "[generale]\r\nlunghezza percorso, 1000\r\n[pendenze]\r\npendenza,
// 0, 5\r\n[fine]\r\n".
std::string fixture_line(Section section, std::string_view record) {
  const std::string row = std::string(record) + "\r\n";
  const bool is_route_length = record.starts_with("lunghezza percorso");
  return "[generale]\r\n" + std::string(is_route_length ? "" : "lunghezza percorso, 1000\r\n") +
         (section == Section::line_general ? row : "") + "[pendenze]\r\n" + (section == Section::line_body ? row : "") +
         "[fine]\r\n";
}

// Holds the record only for Section::train; otherwise it is just "[generale]" and "[fine]".
std::string fixture_train(Section section, std::string_view record) {
  return "[generale]\r\n" + (section == Section::train ? std::string(record) + "\r\n" : "") + "[fine]\r\n";
}

// The first value of the plan's entry at this metre. A model with no plan gives 0.0, which passes
// neither curve check, since those need above 1.0 or below -1.0.
double plan_coordinate(const RouteModel& model, int32_t metre) {
  return model.plan ? std::get<double>(model.plan->entry(metre, 0)) : 0.0;
}

// The keywords and headers as the readers know them, by the page that describes them.
const struct {
  std::string_view page;
  std::span<const std::string_view> words;
} kReaderWords[] = {
    {kLineReference, kLineGeneralKeywords}, {kLineReference, kLineBodyKeywords}, {kLineReference, kLineHeaders},
    {kTrainReference, kTrainKeywords},      {kTrainReference, kTrainHeaders},
};

// A word counts only when written as code, in backticks; a plain mention in the prose does not.
TEST(FormatReference, EveryKeywordAndHeaderTheReadersKnowIsInTheReference) {
  for (const auto& words : kReaderWords) {
    const std::string page = reference(words.page);
    for (const std::string_view word : words.words) {
      EXPECT_NE(page.find(as_code(word)), std::string::npos) << word << " is not in " << words.page;
    }
  }
}

// A record of one keyword, and what it does to the compiled route.
struct KeywordEffect {
  Section section;
  std::string keyword;
  std::string record;
  std::function<bool(const RouteModel&)> took_effect;
};

TEST(FormatReference, EveryKeywordTheReadersRecogniseTakesEffect) {
  // The predicates read the values as the compiler stores them, which can differ from the values
  // as written, as velocita 60 being checked as 12. Positions in metres are checked at fixed
  // cells, such as 500 m at cells[11].
  std::vector<KeywordEffect> cases = {
      {Section::line_general, "lunghezza percorso", "lunghezza percorso, 2000",
       [](const RouteModel& m) { return m.table[kTrainRecord].end == 2000 && m.last_cell_index() == 180; }},
      {Section::line_general, "progressiva chilometrica uno", "progressiva chilometrica uno, 0, 5000, 0",
       [](const RouteModel& m) { return m.table[kKmReferenceThree].end == 5000; }},
      {Section::line_general, "progressiva chilometrica due", "progressiva chilometrica due, 0, 5000, 0",
       [](const RouteModel& m) { return m.table[kKmReferenceThree].end == 5000; }},
      {Section::line_general, "progressiva chilometrica tre", "progressiva chilometrica tre, 0, 5000, 0",
       [](const RouteModel& m) { return m.table[kKmReferenceThree].end == 5000; }},
      {Section::line_general, "sfondo uno", "sfondo uno, 7",
       [](const RouteModel& m) { return m.table[kScenarioRecord].start == 7; }},
      {Section::line_general, "sfondo due", "sfondo due, 7",
       [](const RouteModel& m) { return m.table[kScenarioRecord].position == 7; }},
      {Section::line_general, "sfondo tre", "sfondo tre, 7",
       [](const RouteModel& m) { return m.table[kScenarioRecord].end == 7; }},
      {Section::line_general, "ripetizione segnali 4 codici", "ripetizione segnali 4 codici, 100, 200",
       [](const RouteModel& m) { return m.table[kTrainNumberRecord].position == 4; }},
      {Section::line_general, "ripetizione segnali 9 codici", "ripetizione segnali 9 codici, 100, 200",
       [](const RouteModel& m) { return m.table[kTrainNumberRecord].position == 9; }},
      {Section::line_body, "pendenza", "pendenza, 0, 5",
       [](const RouteModel& m) { return m.cells[0].gradient == 105; }},
      {Section::line_body, "montagna", "montagna, 100, 300, 2",
       [](const RouteModel& m) { return m.cells[2].mountain_type == 2; }},
      {Section::line_body, "indicatori_vmax", "indicatori_vmax, 100, 60, 80, 80, 0, , , , 0",
       [](const RouteModel& m) { return m.cells[3].marker == kSpeedBoard; }},
      {Section::line_body, "cartello_indicatore", "cartello_indicatore, 100, (Ponte)",
       [](const RouteModel& m) {
         // The one record both marks a cell and stores its text at kSignFloorStart, the first
         // entry of the countdown checked in the examples test.
         return m.cells[3].marker == kSignBoard && m.table[kSignFloorStart].text == "(Ponte)";
       }},
      {Section::train, "numero vetture", "numero vetture, 4",
       [](const RouteModel& m) { return m.table[kTrainRecord].position == 4; }},
      {Section::train, "percentuale massa frenata", "percentuale massa frenata, 105",
       [](const RouteModel& m) { return m.table[kTrainRecord].start == 105; }},
      {Section::train, "sabbia", "sabbia, 100",
       [](const RouteModel& m) { return m.table[kTrainNumberRecord].word1 == 100; }},
      {Section::train, "orologio", "orologio, 13 9 40",
       [](const RouteModel& m) {
         // The three numbers of "13 9 40" land in word3, word4 and word5 of the train number
         // record.
         const TableRecord& r = m.table[kTrainNumberRecord];
         return r.word3 == 13 && r.word4 == 9 && r.word5 == 40;
       }},
      {Section::train, "aderenza", "aderenza, 0, 80", [](const RouteModel& m) { return m.cells[0].adhesion == 80; }},
      {Section::train, "velocita", "velocita, 0, 60", [](const RouteModel& m) { return m.cells[0].speed_limit == 12; }},
      {Section::train, "stazione", "stazione, 500, 11, 200, 0,0,0, 0,0,0, 0,0,0, 60, 13, 10, 0, PIANO",
       [](const RouteModel& m) { return m.table[1].text == "PIANO"; }},
      {Section::train, "rallentamento", "rallentamento, 500, 30, 100, 0, 0, 0",
       [](const RouteModel& m) { return m.cells[11].marker == kSlowdownStart; }},
      {Section::train, "segnale", "segnale, 500, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0",
       [](const RouteModel& m) { return m.cells[11].marker == kSignal; }},
      {Section::train, "abbattimento", "abbattimento, 500, 40",
       [](const RouteModel& m) { return m.cells[10].marker == kCodePoint && m.cells[10].value1 == 40; }},
  };
  // Every class of curve on either side: a right curve turns the plan toward
  // the growing first coordinate, a left one away from it.
  for (const char side : {'d', 's'}) {
    // Twelve keywords, from "curvad1" to "curvas6", each with the record "<keyword>, 100, 200".
    // side is captured by value, so each predicate keeps its own side.
    for (char curve_class = '1'; curve_class <= '6'; ++curve_class) {
      const std::string keyword = std::string("curva") + side + curve_class;
      cases.push_back({Section::line_body, keyword, keyword + ", 100, 200", [side](const RouteModel& m) {
                         return side == 'd' ? plan_coordinate(m, 500) > 1.0 : plan_coordinate(m, 500) < -1.0;
                       }});
    }
  }

  // Every keyword the readers know has its row here, in its own section.
  const struct {
    // The reverse check: each keyword in a reader's list needs a case here with the same keyword
    // and section, so a keyword added to a reader without a case makes this test fail.
    std::span<const std::string_view> keywords;
    Section section;
  } known[] = {{kLineGeneralKeywords, Section::line_general},
               {kLineBodyKeywords, Section::line_body},
               {kTrainKeywords, Section::train}};
  for (const auto& group : known) {
    for (const std::string_view keyword : group.keywords) {
      EXPECT_TRUE(
          std::any_of(cases.begin(), cases.end(),
                      [&](const KeywordEffect& c) { return c.keyword == keyword && c.section == group.section; }))
          << keyword << " has no row here";
    }
  }

  for (const KeywordEffect& c : cases) {
    SCOPED_TRACE(c.record);
    // Each case is traced by its record, so a failure names the record that broke.
    const Compilation with = compile(fixture_line(c.section, c.record), fixture_train(c.section, c.record));
    ASSERT_EQ(with.status, CompileStatus::compiled);
    EXPECT_FALSE(with.error.is_set()) << error_of(with);
    EXPECT_TRUE(c.took_effect(with.model));
    // The same sources without the record: what the check sees is the record's doing.
    const Compilation without = compile(fixture_line(c.section, ""), fixture_train(c.section, ""));
    EXPECT_FALSE(c.took_effect(without.model));
  }
}

// The first field of every row the builder writes: its headers and keywords.
std::vector<std::string> keyword_fields(const LineBuffer& lines) {
  // Walks the entries in order until kEndOfFileSentinel, which is not itself taken, and keeps the
  // text before the first comma. A header has no comma and is kept whole, as "[generale]".
  std::vector<std::string> fields;
  for (int i = 0; i < lines.line_count(); ++i) {
    const std::string& entry = lines.entry(i);
    if (entry == kEndOfFileSentinel) break;
    fields.push_back(entry.substr(0, entry.find(',')));
  }
  return fields;
}

// Each built-in source is matched against the page for its own format.
TEST(FormatReference, EveryHeaderAndKeywordTheBuilderWritesIsInTheReference) {
  const struct {
    std::string_view page;
    LineBuffer lines;
  } sources[] = {{kLineReference, line_source_lines()}, {kTrainReference, train_source_lines()}};
  for (const auto& source : sources) {
    const std::string page = reference(source.page);
    for (const std::string& field : keyword_fields(source.lines)) {
      EXPECT_NE(page.find(as_code(field)), std::string::npos) << field << " is not in " << source.page;
    }
  }
}

// The crew sheet's example, beside the two sources' examples it is written
// for, writes the three documents without a word, and shows on them what it
// sets: every line point, every value by hand, the notes as written.
TEST(FormatReference, TheCrewSheetExampleWritesTheDocumentsWithoutAWord) {
  const std::vector<std::string> crews = fenced_blocks(reference(kCrewReference), "crew-sheet");
  ASSERT_EQ(crews.size(), 1u) << "one complete crew sheet example";
  const std::string crew = as_saved(crews.front());
  // Any notice from reading the example fails the test.
  const CrewSheetReading reading = read_crew_sheet(crew);
  for (const DocumentNotice& notice : reading.notices) ADD_FAILURE() << notice.message;

  const Compilation compiled = compile(as_saved(fenced_blocks(reference(kLineReference), "line-source").front()),
                                       as_saved(fenced_blocks(reference(kTrainReference), "train-source").front()));
  ASSERT_FALSE(compiled.error.is_set()) << error_of(compiled);
  // The crew facts come from the compiled examples under the same identity used to compile them;
  // the sheet read above is then applied to write the three documents.
  const CrewDocuments documents =
      write_crew_documents(crew_facts(compiled, ascii_identity("Reference", "1")), reading.sheet);
  for (const DocumentNotice& notice : documents.notices) ADD_FAILURE() << notice.message;

  // Point names, row texts and the region are passed through cp1252 before the search, so they are
  // compared in the same encoding as the rendered card.
  const std::string card = render_text_file(documents.train_card);
  for (const auto& point : reading.sheet.points) EXPECT_NE(card.find(cp1252(point.name)), std::string::npos);
  for (const auto& row : reading.sheet.rows) EXPECT_NE(card.find(cp1252(row.text)), std::string::npos) << row.text;
  EXPECT_NE(card.find(cp1252(reading.sheet.region)), std::string::npos);
  const std::string order = render_text_file(documents.slowdown_order);
  for (const auto& slowdown : reading.sheet.slowdowns) EXPECT_NE(order.find(slowdown.text), std::string::npos);
  ASSERT_TRUE(reading.sheet.notes.has_value());
  // The notes document has one line for each notes line read from the sheet.
  EXPECT_EQ(documents.notes.line_count(), static_cast<int>(reading.sheet.notes->size()));
}

// Without a crew sheet the sources' examples still give whole papers: both
// stations in route order with their times, the slowdown with its values.
TEST(FormatReference, TheSourcesExamplesAloneWriteTheDocuments) {
  const Compilation compiled = compile(as_saved(fenced_blocks(reference(kLineReference), "line-source").front()),
                                       as_saved(fenced_blocks(reference(kTrainReference), "train-source").front()));
  ASSERT_FALSE(compiled.error.is_set()) << error_of(compiled);
  // An empty sheet stands for no crew sheet at all.
  const CrewDocuments documents = write_crew_documents(crew_facts(compiled, ascii_identity("Reference", "1")), {});
  const std::string card = render_text_file(documents.train_card);
  // Literal card rows; \xC0 is the Windows-1252 byte for À in CITTÀ. Finding the first station's
  // row before the last one's shows that the stations are in route order.
  const size_t first = card.find("  | 60  | 60  | 12.000  |    LAGOBIANCO         |          8.00 |");
  const size_t last = card.find("  |     |     | 16.500  |    CITT\xC0 ALTA         |  8.06         |");
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(last, std::string::npos);
  EXPECT_LT(first, last);
  EXPECT_NE(render_text_file(documents.slowdown_order)
                .find(" |01 |      LAGOBIANCO-CITT\xC0 ALTA |   14.500   |   30     |  150    |H           |"),
            std::string::npos);
}

// Both lists come from the crew sheet reader, and each word must appear as code on the crew sheet
// page.
TEST(FormatReference, EveryCrewSheetKeywordAndHeaderIsInTheReference) {
  const std::string page = reference(kCrewReference);
  for (const auto words : {crew_sheet_keywords(), crew_sheet_headers()}) {
    for (const std::string_view word : words) {
      EXPECT_NE(page.find(as_code(word)), std::string::npos) << word << " is not in " << kCrewReference;
    }
  }
}

}  // namespace
}  // namespace scenario
