/*
 * Tests the decoder of the three compiled scenario files: cells, table and line plan. A suite-wide
 * fixture compiles the built-in line and train sources once into an in-memory store and keeps the
 * three byte strings, and each test decodes them through decoded(). The tests check four things:
 * decoding then re-encoding gives the same bytes; decoded contents match what the source rows
 * state; chosen damage is refused with the right file, offset and message; and random damage
 * yields a scenario or an error whose offset lies inside the damaged file.
 */
#include "compiler/compiled_decoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "compiler/byte_writer.h"
#include "compiler/compile.h"
#include "compiler/compiled_output.h"
#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "support/memory_file_store.h"
#include "support/source_rows.h"
#include "tools/compiled_summary.h"
#include "tools/compiled_text.h"

namespace scenario {
namespace {

// The built-in scenario's three compiled files, as the compile writes them.
class CompiledBuiltIn : public ::testing::Test {
 protected:
  // Runs once before the suite's tests: the built-in sources are rendered into the in-memory
  // store, compiled there, and the three resulting files are kept. If the compile does not report
  // compiled, ASSERT_EQ returns from this function and the three strings stay empty.
  static void SetUpTestSuite() {
    testing::MemoryFileStore files;
    const ScenarioFolder folder{"/built-in", '/'};
    // The code "4721" comes back as the train number text of the table's last record, which the
    // damage test relies on when it sizes that record.
    const Identity identity = ascii_identity("ValdorenaC_Morlavesa", "4721");
    files.replace(folder.path(line_source_name(identity)), render_text_file(line_source_lines()));
    files.replace(folder.path(train_source_name(identity)), render_text_file(train_source_lines()));
    // with_plan must be true: without it no line plan file is written and files.at below throws
    // std::out_of_range.
    ASSERT_EQ(compile_scenario(files, folder, identity, /*with_plan=*/true).status, CompileStatus::compiled);
    cells_ = files.files.at(folder.path(cell_file_name(identity)));
    table_ = files.files.at(folder.path(table_file_name(identity)));
    plan_ = files.files.at(folder.path(line_plan_file_name(identity)));
  }

  // Decodes the stored bytes afresh on each call, so each test gets its own copy. A failed decode
  // is reported with the decoder's message but does not stop the test here.
  static DecodedScenario decoded() {
    Decoded<DecodedScenario> d = decode_scenario({cells_, table_, plan_});
    EXPECT_TRUE(d.ok()) << d.error().message();
    return std::move(d.value());
  }

  // Shared by all tests of the suite and filled once by SetUpTestSuite; tests damage copies of
  // them, never these.
  static inline std::string cells_, table_, plan_;
};

// Decoding then encoding again must give back each file byte for byte.
TEST_F(CompiledBuiltIn, DecodedFilesEncodeToTheSameBytes) {
  const DecodedScenario s = decoded();
  RouteModel model;
  model.cells = *s.cells;
  model.table = *s.table;
  EXPECT_TRUE(encode_cell_file(model) == cells_);
  EXPECT_TRUE(encode_table_file(model) == table_);

  // The built-in route is 43000 m; with 7000 m added, metres run from 0 to 50000, the span the
  // damage messages below quote.
  ASSERT_EQ(s.plan->last_metre, 50000);
  // The plan's bytes are rebuilt here from its entries. Each entry is a u16 tag, then a 16-bit
  // integer after an int16 tag, an 8-byte double after a double tag, and nothing after an empty
  // tag: 4, 10 and 2 bytes.
  ByteWriter plan;
  for (const DecodedPlanEntry& entry : s.plan->entries) {
    plan.put_u16(entry.tag);
    if (entry.tag == kPlanTagInt16) plan.put_i16(static_cast<int16_t>(entry.value));
    if (entry.tag == kPlanTagDouble) plan.put_f64(entry.value);
  }
  EXPECT_TRUE(plan.bytes() == plan_);
  // Metres 0 and 1 are integers, 2 to N - 2 numbers, N - 1 and N empty, in each coordinate.
  EXPECT_EQ(s.plan->at(1, 1).tag, kPlanTagInt16);
  // Values come back as doubles even from 16-bit entries, so metre 1's integer reads 1.0.
  EXPECT_EQ(s.plan->at(1, 1).value, 1.0);
  EXPECT_EQ(s.plan->at(2, 0).tag, kPlanTagDouble);
  // With N = 50000, metre 49999 is N - 1, so it is empty.
  EXPECT_EQ(s.plan->at(49999, 1).tag, kPlanTagEmpty);
}

// Rows of a built-in source whose keyword starts with `keyword`, split at their commas.
std::vector<std::vector<std::string>> source_rows(const LineBuffer& lines, const std::string& keyword) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < lines.line_count(); ++i) {
    // rfind(keyword, 0) == 0 is a prefix test, so a keyword also matches longer keywords that
    // start with it. Field 0 of each row is the keyword itself, and values start at index 1.
    if (lines.entry(i).rfind(keyword, 0) == 0) rows.push_back(testing::split_at_commas(lines.entry(i)));
  }
  return rows;
}

// A field without any digit, such as a blank value or "(A)", reads as 0. Otherwise std::stoi skips
// leading blanks and stops at the first non-digit, so " 4721" gives 4721. A field whose digits
// come after other text makes std::stoi throw.
int number(const std::string& field) {
  return field.find_first_of("0123456789") == std::string::npos ? 0 : std::stoi(field);
}

// Drops leading blanks only. A field of blanks alone makes find_first_not_of return npos, and
// substr then throws std::out_of_range.
std::string trimmed(const std::string& field) { return field.substr(field.find_first_not_of(' ')); }

// The cell a board or signal at `position` stands in: the one after the cell holding it.
size_t board_cell(int position) { return static_cast<size_t>(position / 50 + 1); }

TEST_F(CompiledBuiltIn, DecodedScenarioHoldsWhatTheSourcesState) {
  const DecodedScenario s = decoded();
  const std::vector<Cell>& cells = *s.cells;
  const CompiledTable& table = *s.table;
  const LineBuffer line = line_source_lines();
  const LineBuffer train = train_source_lines();

  const int route_length = number(source_rows(line, "lunghezza percorso")[0][1]);
  EXPECT_EQ(route_length_m(s), route_length);
  // Cells cover the route plus 7000 m at 50 m each, counting cell 0: 43000 m gives (43000 + 7000)
  // / 50 + 1 = 1001 cells.
  EXPECT_EQ(cells.size(), static_cast<size_t>((route_length + 7000) / 50 + 1));

  const std::array<RecordRole, kTableRecords> roles = record_roles(table);
  const auto stations = source_rows(train, "stazione");
  ASSERT_FALSE(stations.empty());
  for (size_t i = 0; i < stations.size(); ++i) {
    const std::vector<std::string>& row = stations[i];
    // Station i of the source is table record i + 1, in source order.
    const TableRecord& r = table[i + 1];
    SCOPED_TRACE(row.back());
    EXPECT_EQ(roles[i + 1], RecordRole::station);
    EXPECT_EQ(r.text, trimmed(row.back()));
    EXPECT_EQ(r.position, number(row[1]));
    EXPECT_EQ(r.kind, number(row[2]));
    EXPECT_EQ(station_length_m(r), number(row[3]));
    EXPECT_EQ(r.byte2, number(row[13]));
    // Hours, minutes and seconds become seconds: 10, 0, 0 gives 36000. Both sides go through
    // clock_text, so they are compared in the same format.
    EXPECT_EQ(clock_text(r.time), clock_text((number(row[14]) * 60 + number(row[15])) * 60 + number(row[16])));
  }
  // The record just past the last station is cleared.
  EXPECT_EQ(roles[stations.size() + 1], RecordRole::cleared);

  const auto boards = source_rows(line, "cartello_indicatore");
  ASSERT_FALSE(boards.empty());
  for (size_t i = 0; i < boards.size(); ++i) {
    // Board texts fill records downward from kSignFloorStart: the first board takes that record,
    // the second the one below it, and so on.
    const int record = kSignFloorStart - static_cast<int>(i);
    EXPECT_EQ(roles[static_cast<size_t>(record)], RecordRole::board_text);
    EXPECT_EQ(table[static_cast<size_t>(record)].text, trimmed(boards[i][2]));
    // board_cell puts a board at 2950 m into cell 2950 / 50 + 1 = 60. cells.at throws if the
    // position lies past the last cell.
    const Cell& cell = cells.at(board_cell(number(boards[i][1])));
    EXPECT_EQ(cell.marker, kSignBoard);
    // The cell links to its text through value1, which holds the record number.
    EXPECT_EQ(cell.value1, record);
  }

  const auto speed_boards = source_rows(line, "indicatori_vmax");
  ASSERT_FALSE(speed_boards.empty());
  for (const auto& row : speed_boards) {
    const Cell& cell = cells.at(board_cell(number(row[1])));
    ASSERT_EQ(cell.marker, kSpeedBoard) << row[1];
    const DecodedSpeedBoard board = speed_board_of(cell);
    // Each side of a speed board has three speeds and a stripe count: values 2 to 5 for the left
    // side, 6 to 9 for the right.
    EXPECT_EQ(board.left.speeds_kmh, (std::array<int32_t, 3>{number(row[2]), number(row[3]), number(row[4])}));
    EXPECT_EQ(board.left.stripes, number(row[5]));
    EXPECT_EQ(board.right.speeds_kmh, (std::array<int32_t, 3>{number(row[6]), number(row[7]), number(row[8])}));
    EXPECT_EQ(board.right.stripes, number(row[9]));
  }

  const auto signals = source_rows(train, "segnale");
  ASSERT_FALSE(signals.empty());
  for (const auto& row : signals) {
    const Cell& cell = cells.at(board_cell(number(row[1])));
    ASSERT_EQ(cell.marker, kSignal) << row[1];
    const SignalCodes codes = signal_codes_of(cell);
    EXPECT_EQ(codes.left_type, number(row[2]));
    EXPECT_EQ(codes.left_values, (std::array<int32_t, 3>{number(row[3]), number(row[4]), number(row[5])}));
    EXPECT_EQ(codes.tens, number(row[6]));
    EXPECT_EQ(codes.right_type, number(row[7]));
    EXPECT_EQ(codes.right_values, (std::array<int32_t, 3>{number(row[8]), number(row[9]), number(row[10])}));
    const int time = number(row[11]);
    // Only a left type of 2 carries a time. A written time from 1 to 100 becomes 101 and any other
    // is kept: 30 gives 101, 0 gives 0 and 150 gives 150. Any other left type gives 0.
    EXPECT_EQ(codes.time, codes.left_type == 2 ? (time >= 1 && time <= 100 ? 101 : time) : 0);
  }

  const auto slowdown_rows = source_rows(train, "rallentamento");
  const std::vector<SlowdownExtent> slowdowns = slowdowns_of(cells);
  ASSERT_FALSE(slowdown_rows.empty());
  // There is one extent per rallentamento row; only the first is checked in detail below.
  ASSERT_EQ(slowdowns.size(), slowdown_rows.size());
  const int slow_at = number(slowdown_rows[0][1]);
  EXPECT_EQ(slowdowns[0].speed_kmh, number(slowdown_rows[0][2]));
  EXPECT_EQ(marker_source_position_m(slowdowns[0].start_cell, kSlowdownStart), slow_at);
  // The end marker stands the slowdown's length, its third value, after its start.
  EXPECT_EQ(marker_source_position_m(slowdowns[0].end_cell, kSlowdownEnd), slow_at + number(slowdown_rows[0][3]));
  // The warning board lies 24 cells, 1200 m, before the start cell.
  EXPECT_EQ(slowdowns[0].warning_cell, slowdowns[0].start_cell - 24);

  // Profiles: cell k holds what the last row at or before 50 k metres states, up to the last
  // three cells; heights add up the gradients 50 m at a time.
  const auto gradients = source_rows(line, "pendenza");
  const auto speeds = source_rows(train, "velocita");
  const auto adhesions = source_rows(train, "aderenza");
  // Returns the value of the last row whose position is at or before 50 k metres, or 0 if there is
  // none. Rows are scanned in file order, so this holds only for rows sorted by position: rows at
  // 0 and 1000 give cell 19 the first value and cell 20 the second.
  const auto in_force = [](const std::vector<std::vector<std::string>>& rows, size_t k) {
    int value = 0;
    for (const auto& row : rows) value = number(row[1]) <= static_cast<int>(k) * 50 ? number(row[2]) : value;
    return value;
  };
  const std::vector<double> heights = heights_m(cells);
  double height = 0;
  // k + 3 < size leaves out the last three cells.
  for (size_t k = 0; k + 3 < cells.size(); ++k) {
    ASSERT_EQ(gradient_per_mille(cells[k]), in_force(gradients, k)) << "cell " << k;
    ASSERT_EQ(speed_limit_kmh(cells[k]), in_force(speeds, k)) << "cell " << k;
    ASSERT_EQ(cells[k].adhesion, in_force(adhesions, k)) << "cell " << k;
    ASSERT_NEAR(heights[k], height, 1e-9) << "cell " << k;
    // A gradient in per mille over 50 m raises the height by gradient × 0.05 m, so 2 gives 0.1 m
    // per cell. heights[k] is therefore the sum over the cells before k.
    height += in_force(gradients, k) * 0.05;
  }

  // Kilometre references as written, in route order; the general rows name them uno, due, tre.
  std::vector<KmReference> expected;
  for (const char* name :
       {"progressiva chilometrica uno", "progressiva chilometrica due", "progressiva chilometrica tre"}) {
    // .at(0) throws if one of the three rows is absent from the line source.
    const std::vector<std::string> row = source_rows(line, name).at(0);
    // A row whose three values are all 0 states no reference and is skipped.
    if (number(row[1]) != 0 || number(row[2]) != 0 || number(row[3]) != 0) {
      // The expected reference takes the row's first two values and turns the third into a flag
      // that is true only for 1.
      expected.push_back({0, number(row[1]), number(row[2]), number(row[3]) == 1});
    }
  }
  const std::vector<KmReference> references = km_references(table);
  ASSERT_EQ(references.size(), expected.size());
  for (size_t i = 0; i < references.size(); ++i) {
    EXPECT_EQ(references[i].from_m, expected[i].from_m);
    EXPECT_EQ(references[i].value_m, expected[i].value_m);
    EXPECT_EQ(references[i].falling, expected[i].falling);
  }

  // The train record carries the car count as its position and the braked mass percentage as its
  // start; the train number record carries sand in word1.
  EXPECT_EQ(table[kTrainRecord].position, number(source_rows(train, "numero vetture")[0][1]));
  EXPECT_EQ(table[kTrainRecord].start, number(source_rows(train, "percentuale massa frenata")[0][1]));
  EXPECT_EQ(table[kTrainNumberRecord].word1, number(source_rows(train, "sabbia")[0][1]));
  // Each mark check must pass, and its what names the one that fails.
  const std::vector<MarkCheck> marks = check_marks(s);
  EXPECT_EQ(marks.size(), 4u);  // two stamps, two identity codes
  for (const MarkCheck& check : marks) EXPECT_TRUE(check.ok()) << check.what;
}

// Damaged files: each is refused with the file, the byte and what is wrong.
TEST_F(CompiledBuiltIn, DamagedFilesAreRefusedSayingWhatAndWhere) {
  // One damage case: the file damaged, the damage done, the byte offset the error must name and a
  // piece of text its what must contain.
  struct Case {
    const char* what;
    CompiledFile file;
    std::function<std::string(std::string)> damage;
    size_t offset;
    const char* message;
  };
  // Record 86, the last, holds the train number "4721": 34 + 4 bytes.
  const size_t record86 = table_.size() - 38;
  // Builds a damage that overwrites the 16-bit text length at byte 14 of record 86, little-endian.
  // After that field 22 bytes remain: the 4-byte text and 18 bytes after it. A length of 300 needs
  // 300 + 18 = 318 bytes, and a length of 3 ends the record at byte 37, one byte before the file
  // ends.
  const auto text_length = [record86](uint16_t length) {
    return [record86, length](std::string b) {
      put_le(b.data() + record86 + 14, length);
      return b;
    };
  };
  // Builds a damage that drops the last `bytes` bytes.
  const auto cut = [](size_t bytes) { return [bytes](std::string b) { return b.substr(0, b.size() - bytes); }; };
  // Cells are 15 bytes each, and the built-in route has 1001 of them, 15015 bytes: cutting 1 byte
  // leaves cell 1000 with 14 bytes at offset 15000. 20142 cells exceed the (1000000 + 7000) / 50 +
  // 1 = 20141 of a 1000000 m route. The plan holds 2 × 50001 = 100002 entries, so its last 14
  // bytes are entries 99999 to 100001.
  const Case cases[] = {
      {"cells: empty", CompiledFile::cells, [](std::string) { return std::string(); }, 0,
       "an empty file: a cell file holds at least cells 0 and 1"},
      {"cells: one cell", CompiledFile::cells, [](std::string b) { return b.substr(0, 15); }, 15, "only cell 0"},
      {"cells: cut inside the last cell", CompiledFile::cells, cut(1), 15000,
       "cell 1000 has 14 bytes of its 15: the file is cut short or has bytes added"},
      {"cells: a byte added", CompiledFile::cells, [](std::string b) { return b + 'x'; }, 15015,
       "cell 1001 has 1 byte of its 15"},
      {"cells: more than the longest route", CompiledFile::cells,
       [](std::string) { return std::string(15 * 20142, '\0'); }, 15 * 20141,
       "20142 cells: more than the 20141 of the longest route (1000000 m)"},
      {"cells: a whole cell cut off", CompiledFile::cells, cut(15), 15000,
       "cells 0 to 999, but the route length 43000 m in record 84 of the table file gives cells 0 to 1000"},
      {"table: empty", CompiledFile::table, [](std::string) { return std::string(); }, 0, "an empty file"},
      {"table: cut inside a record head", CompiledFile::table, cut(38 - 5), record86,
       "record 86: the file ends inside the record (5 bytes left"},
      {"table: the last record missing", CompiledFile::table, cut(38), record86,
       "the file ends after record 85: record 86 is missing"},
      {"table: a text length past the end", CompiledFile::table, text_length(300), record86 + 14,
       "record 86: text length 300 runs past the end of the file (the text and 18 bytes after it need 318 bytes, 22 "
       "bytes left)"},
      {"table: a text length too short", CompiledFile::table, text_length(3), record86 + 37,
       "1 byte after record 86, the last"},
      {"table: a byte added", CompiledFile::table, [](std::string b) { return b + '\0'; }, record86 + 38,
       "1 byte after record 86"},
      {"plan: empty", CompiledFile::line_plan, [](std::string) { return std::string(); }, 0, "an empty file"},
      {"plan: a tag it never writes", CompiledFile::line_plan,
       [](std::string b) {
         // Overwrites the tag of entry 0 with a value the compile never writes.
         put_le(b.data(), uint16_t{7});
         return b;
       },
       0, "entry 0: tag 7 is none of 0 (empty), 2 (16-bit integer) and 5 (floating-point number)"},
      // The plan ends with two empty entries (2 bytes each) after a floating-point one (10 bytes).
      {"plan: cut inside a tag", CompiledFile::line_plan, cut(3), plan_.size() - 4,
       "entry 100000: the file ends inside its tag"},
      {"plan: cut inside a value", CompiledFile::line_plan, cut(5), plan_.size() - 14,
       "entry 99999: the file ends inside its 8-byte value (7 bytes left)"},
      {"plan: one entry cut off", CompiledFile::line_plan, cut(2), plan_.size() - 2,
       "100001 entries: every metre has two coordinates"},
      {"plan: a metre cut off", CompiledFile::line_plan, cut(4), plan_.size() - 4,
       "metres 0 to 49999, but the route length 43000 m in record 84 of the table file gives metres 0 to 50000"},
  };
  // Only the file the case names is damaged; the other two go to the decoder as compiled, so the
  // error must point into the damaged one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cells = c.file == CompiledFile::cells ? c.damage(cells_) : cells_;
    const std::string table = c.file == CompiledFile::table ? c.damage(table_) : table_;
    const std::string plan = c.file == CompiledFile::line_plan ? c.damage(plan_) : plan_;
    const Decoded<DecodedScenario> d = decode_scenario({cells, table, plan});
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error().file, c.file);
    EXPECT_EQ(d.error().offset, c.offset);
    // The message is matched as a substring, so the decoder may add more text around it.
    EXPECT_NE(d.error().what.find(c.message), std::string::npos) << d.error().message();
  }

  // A route length below zero gives no cells at all: the first wrong byte is the cell file's first.
  const DecodedScenario s = decoded();
  RouteModel model;
  model.cells = *s.cells;
  model.table = *s.table;
  // Sets the train record's end to -1000000 and encodes only the table again; the cell and plan
  // files stay as compiled.
  model.table[kTrainRecord].end = -1000000;
  const Decoded<DecodedScenario> d = decode_scenario({cells_, encode_table_file(model), plan_});
  ASSERT_FALSE(d.ok());
  EXPECT_EQ(d.error().file, CompiledFile::cells);
  EXPECT_EQ(d.error().offset, 0u) << d.error().message();
}

// Whatever the damage, the decoder answers: a scenario or an error inside the file, never a crash.
TEST_F(CompiledBuiltIn, AnyDamageGivesAScenarioOrAnError) {
  // A fixed seed makes the 600 rounds the same on every run.
  std::mt19937 random(11);
  const auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  int refused = 0;
  for (int round = 0; round < 600; ++round) {
    // round % 3 picks the file to damage: 0 for cells, 1 for table, 2 for plan. The plan string is
    // left empty when the plan is not the damaged file.
    std::string files[3] = {cells_, table_, round % 3 == 2 ? plan_ : std::string()};
    std::string& bytes = files[round % 3];
    // Each round applies exactly one kind of damage to a fresh copy, so pick(bytes.size()) is
    // never given zero.
    switch (pick(4)) {
      case 0:  // garbled bytes
        for (int i = 0, n = 1 + static_cast<int>(pick(8)); i < n; ++i)
          bytes[pick(bytes.size())] = static_cast<char>(random());
        break;
      case 1:  // cut short
        // Resizes to a random size below the current one, possibly 0.
        bytes.resize(pick(bytes.size()));
        break;
      case 2:  // bytes added
        bytes.append(pick(64), static_cast<char>(random()));
        break;
      default:  // a piece taken out of the middle
        // erase clamps the count to the bytes left after the start position.
        bytes.erase(pick(bytes.size()), 1 + pick(40));
        break;
    }
    // The plan, a megabyte, only comes along when it is the damaged one.
    CompiledBytes given{files[0], files[1], std::nullopt};
    // Only a damaged plan is handed over; in the other rounds the plan is std::nullopt.
    if (round % 3 == 2) given.line_plan = files[2];
    const Decoded<DecodedScenario> d = decode_scenario(given);
    if (!d.ok()) {
      ++refused;
      // The error's file, as an integer, picks its string from files, which are ordered cells,
      // table, plan.
      const std::string& damaged = files[static_cast<int>(d.error().file)];
      // An offset equal to the size is allowed, since an error can name the end of a file that was
      // cut.
      EXPECT_LE(d.error().offset, damaged.size()) << d.error().message();
      EXPECT_FALSE(d.error().what.empty());
    }
  }
  // Most damage shows; garbled values inside a cell or entry cannot.
  EXPECT_GT(refused, 300);
}

}  // namespace
}  // namespace scenario
