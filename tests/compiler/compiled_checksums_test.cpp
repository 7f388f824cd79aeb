// The compiled files of the built-in route and of the longest, densest route,
// held byte for byte: any change to how the plan, the table or the cells are
// computed or written shows here. Every file is held by its size and a
// checksum; the smaller ones are also stored whole in fixtures/, and a change
// to one of those is named by its first differing cell or record, field by
// field. After a change meant to alter the compiled files, store the new
// files in fixtures/ and the sizes and checksums the failure prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/long_route.h"
#include "compiler/compile.h"
#include "compiler/compiled_decoder.h"
#include "compiler/compiled_output.h"
#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "support/checksum.h"
#include "support/compiled_fixtures.h"
#include "support/memory_file_store.h"

namespace scenario {
namespace {

using testing::fnv1a;

using Fields = std::vector<std::pair<const char*, std::string>>;

// Flattens a cell into named decimal strings, in a fixed order, so two cells can be compared as a
// whole and their changed fields named in this order.
Fields fields_of(const Cell& cell) {
  // The lambda takes int, so the byte-wide fields print as numbers rather than characters.
  const auto number = [](int value) { return std::to_string(value); };
  return {{"marker", number(cell.marker)},
          {"value 1", number(cell.value1)},
          {"value 2", number(cell.value2)},
          {"value 3", number(cell.value3)},
          {"value 4", number(cell.value4)},
          {"signal time", number(cell.signal_time)},
          {"approach code", number(cell.approach_code)},
          {"mountain type", number(cell.mountain_type)},
          {"speed limit", number(cell.speed_limit)},
          {"gradient", number(cell.gradient)},
          {"adhesion", number(cell.adhesion)}};
}

// Does the same for a table record; the text is quoted so an empty or padded text still shows in
// the message.
Fields fields_of(const TableRecord& record) {
  const auto number = [](int value) { return std::to_string(value); };
  return {{"kind", number(record.kind)},         {"start", number(record.start)},  {"end", number(record.end)},
          {"position", number(record.position)}, {"flag", number(record.flag)},    {"text", "\"" + record.text + "\""},
          {"word 1", number(record.word1)},      {"word 2", number(record.word2)}, {"word 3", number(record.word3)},
          {"word 4", number(record.word4)},      {"word 5", number(record.word5)}, {"byte 1", number(record.byte1)},
          {"byte 2", number(record.byte2)},      {"byte 3", number(record.byte3)}, {"byte 4", number(record.byte4)},
          {"time", number(record.time)}};
}

// The first differing element, each changed field as stored -> compiled, e.g.
// "cell 300 (15000..15049 m): speed limit 16 -> 18, gradient 100 -> 103; 4 more cells differ"
template <typename Element>
std::string first_difference(const char* what, const std::vector<Element>& expected, const std::vector<Element>& got,
                             const std::function<std::string(size_t)>& label) {
  std::ostringstream said;
  size_t differing = 0;
  // Only the common prefix is compared field by field; elements past the shorter vector show up
  // only in the size note below.
  for (size_t i = 0; i < std::min(expected.size(), got.size()); ++i) {
    const Fields before = fields_of(expected[i]);
    const Fields after = fields_of(got[i]);
    if (before == after) continue;
    // The post-increment means only the first differing element is spelled out; later ones are
    // only counted. In the case with two changed cells, cell 300 is described and cell 301 becomes
    // "1 more cells differ".
    if (differing++ == 0) {
      said << label(i) << ":";
      // The first field follows the colon after a space, and each later field after a comma.
      const char* separator = " ";
      for (size_t f = 0; f < before.size(); ++f) {
        if (before[f] == after[f]) continue;
        said << separator << before[f].first << " " << before[f].second << " -> " << after[f].second;
        separator = ", ";
      }
    }
  }
  // The count leaves out the element already described.
  if (differing > 1) said << "; " << differing - 1 << " more " << what << " differ";
  // The size note is joined with "; " only when something was already said. With two cells
  // dropped, the 999 shared cells match, so the whole message is "1001 cells stored, 999
  // compiled".
  if (expected.size() != got.size()) {
    said << (differing > 0 ? "; " : "") << expected.size() << " " << what << " stored, " << got.size() << " compiled";
  }
  return said.str();
}

// What tells the compiled file apart from the stored one, by cell or record; empty when they are alike.
std::string difference_from_fixture(const std::string& name, std::string_view stored, std::string_view compiled) {
  // The file kind is chosen by suffix: ".sim" is decoded as a table, and any other name as a cell
  // file.
  if (name.ends_with(".sim")) {
    const Decoded<CompiledTable> expected = decode_table_file(stored);
    const Decoded<CompiledTable> got = decode_table_file(compiled);
    // A stored file that fails to decode is marked as such, to tell it apart from a compiled file
    // that fails. The compiled file's failure returns the decoder's message as it stands.
    if (!expected) return "the stored file does not decode: " + expected.error().message();
    if (!got) return got.error().message();
    // The table is copied into a vector of records so the same template serves both kinds of file.
    return first_difference("records", std::vector<TableRecord>(expected.value().begin(), expected.value().end()),
                            std::vector<TableRecord>(got.value().begin(), got.value().end()),
                            [](size_t i) { return "record " + std::to_string(i); });
  }
  const Decoded<std::vector<Cell>> expected = decode_cell_file(stored);
  const Decoded<std::vector<Cell>> got = decode_cell_file(compiled);
  if (!expected) return "the stored file does not decode: " + expected.error().message();
  if (!got) return got.error().message();
  return first_difference("cells", expected.value(), got.value(), [](size_t i) {
    // The label gives the metres the cell covers. Cell 300 gives 15000..15049, so kCellLength is
    // 50.
    const size_t start = i * kCellLength;
    return "cell " + std::to_string(i) + " (" + std::to_string(start) + ".." + std::to_string(start + kCellLength - 1) +
           " m)";
  });
}

// Re-encodes an edited table through the shipped encoder by placing it in an otherwise empty
// model.
std::string table_file_bytes(const CompiledTable& table) {
  RouteModel model;
  model.table = table;
  return encode_table_file(model);
}

std::string cell_file_bytes(const std::vector<Cell>& cells) {
  RouteModel model;
  model.cells = cells;
  return encode_cell_file(model);
}

TEST(CompiledChecksums, TellsTheFirstDifferingCellOrRecordFieldByField) {
  // Both built-in fixtures must be stored for this test.
  const std::string_view stored_table = *testing::compiled_fixture("ValdorenaC_Morlavesa_4721.sim");
  const std::string_view stored_cells = *testing::compiled_fixture("ValdorenaC_Morlavesa_4721.dat");
  CompiledTable table = decode_table_file(stored_table).value();
  // Two records change, but only record 2 is described: 47760 + 30 gives 47790.
  table[2].time += 30;
  table[40].word1 = 7;
  const std::vector<Cell> stored = decode_cell_file(stored_cells).value();
  std::vector<Cell> cells = stored;
  // Cell 300 changes in two fields and cell 301 in one, so one more cell is counted.
  cells[300].speed_limit = 18;
  cells[300].gradient = 103;
  cells[301].adhesion = 1;
  const std::vector<Cell> two_fewer(stored.begin(), stored.end() - 2);

  struct Case {
    const char* what;
    std::string name;
    std::string_view stored;
    std::string compiled;
    std::string told;
  };
  // Cells are 15 bytes each, and the whole file is 1001 * 15 = 15015 bytes. Cutting 7 bytes leaves
  // cell 1000, which starts at byte 15000, with 8 of its 15 bytes.
  const Case cases[] = {
      {"the same bytes", "ValdorenaC_Morlavesa_4721.sim", stored_table, std::string(stored_table), ""},
      {"two records changed", "ValdorenaC_Morlavesa_4721.sim", stored_table, table_file_bytes(table),
       "record 2: time 47760 -> 47790; 1 more records differ"},
      {"two cells changed", "ValdorenaC_Morlavesa_4721.dat", stored_cells, cell_file_bytes(cells),
       "cell 300 (15000..15049 m): speed limit 17 -> 18, gradient 82 -> 103; 1 more cells differ"},
      {"two cells fewer", "ValdorenaC_Morlavesa_4721.dat", stored_cells, cell_file_bytes(two_fewer),
       "1001 cells stored, 999 compiled"},
      {"a cell cut short", "ValdorenaC_Morlavesa_4721.dat", stored_cells,
       std::string(stored_cells.substr(0, stored_cells.size() - 7)),
       "cell file, byte 15000: cell 1000 has 8 bytes of its 15: the file is cut short or has bytes added"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(difference_from_fixture(c.name, c.stored, c.compiled), c.told);
  }
}

// One expected compiled file: its name, its size in bytes and the fnv1a checksum of its bytes.
struct KnownFile {
  const char* name;
  size_t size;
  uint64_t checksum;
};

// One route to compile: its two source texts, its identity, and its three compiled files, which
// are the plan, the table and the cells.
struct Route {
  const char* what;
  SourceTexts sources;
  Identity identity;
  KnownFile files[3];
};

TEST(CompiledChecksums, BothRoutesCompileToTheirKnownBytes) {
  const bench::LongRouteSources long_route = bench::long_route_sources();
  const Route routes[] = {
      {"built-in route",
       {{render_text_file(line_source_lines()), {}}, {render_text_file(train_source_lines()), {}}},
       ascii_identity("ValdorenaC_Morlavesa", "4721"),
       {{"ValdorenaC_Morlavesa_linea.dat", 999964, 0xfa8079222b37c8ae},
        {"ValdorenaC_Morlavesa_4721.sim", 3726, 0xc9f5617886b4f7bc},
        {"ValdorenaC_Morlavesa_4721.dat", 15015, 0x6d3d8edc1b93ab51}}},
      {"1,000,000 m route",
       {{long_route.line, {}}, {long_route.train, {}}},
       ascii_identity("Long", "9999"),
       {{"Long_linea.dat", 20139964, 0x635566049052562c},
        {"Long_9999.sim", 4002, 0xc9eda5dee8cc2dd8},
        {"Long_9999.dat", 302115, 0x8394487327db31dd}}},
  };
  for (const Route& route : routes) {
    const Compilation compilation = compile_sources(route.sources, route.identity, /*with_plan=*/true);
    // The ASSERT returns from the whole test, so a route that fails to compile also skips the
    // routes after it.
    ASSERT_EQ(compilation.status, CompileStatus::compiled) << route.what;
    EXPECT_EQ(compilation.error.number(), 0) << route.what;
    testing::MemoryFileStore files;
    write_compiled_files(files, ScenarioFolder{"/out", '/'}, route.identity, compilation.model);
    // Exactly three files must be written, one for each KnownFile entry.
    ASSERT_EQ(files.files.size(), 3u) << route.what;
    for (const KnownFile& expected : route.files) {
      const std::string& bytes = files.files.at(std::string("/out/") + expected.name);
      EXPECT_EQ(bytes.size(), expected.size) << expected.name;
      // On a mismatch, the computed checksum is printed in hex.
      EXPECT_EQ(fnv1a(bytes), expected.checksum) << expected.name << ": 0x" << std::hex << fnv1a(bytes);
      // The field-by-field comparison runs only for names with a stored fixture; the size and
      // checksum checks run for every file.
      if (const auto stored = testing::compiled_fixture(expected.name)) {
        EXPECT_EQ(difference_from_fixture(expected.name, *stored, bytes), "") << expected.name;
      }
    }
  }
}

}  // namespace
}  // namespace scenario
