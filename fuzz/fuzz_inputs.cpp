#include "fuzz/fuzz_inputs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "compiler/compile.h"
#include "compiler/compiled_decoder.h"
#include "compiler/compiled_output.h"
#include "compiler/diagnostics.h"
#include "documents/crew_documents.h"
#include "documents/crew_sheet.h"
#include "documents/slowdown_order.h"
#include "documents/train_card.h"
#include "source/field_reader.h"
#include "tools/compiled_summary.h"
#include "tools/compiled_text.h"

namespace scenario::fuzzing {

namespace {

// The error the compile holds is told (a carried error 15 as the warning at
// the record where it ends the reading), no error is told when it holds
// none, and every diagnostic renders with the line it names, its range and
// its fix-its within the text.
std::string check_diagnostics(const SourceTexts& texts, const Compilation& compilation,
                              const std::vector<Diagnostic>& diagnostics) {
  const BuildErrorCode held =
      compilation.status == CompileStatus::fatal_report ? compilation.fatal : compilation.error.code;
  const bool told = std::any_of(diagnostics.begin(), diagnostics.end(), [held](const Diagnostic& d) {
    return (d.severity == Severity::error && d.code == held) || (held == BuildErrorCode::beyond_cell_array &&
                                                                d.warning == Warning::train_reading_ended);
  });
  const size_t errors = count_of(diagnostics, Severity::error);
  if (held == BuildErrorCode::none ? errors > 0 : !told) {
    return "the compile holds error " + std::to_string(number_of(held)) + " but " + std::to_string(errors) +
           " errors are told, none of them that one";
  }
  const ShownSource line("line.txt", *texts.line.bytes);
  const ShownSource train("train.txt", *texts.train.bytes);
  for (const Diagnostic& diagnostic : diagnostics) {
    const ShownSource& shown = diagnostic.source == SourceFile::train ? train : line;
    // A text that ends too soon is told just past its last line.
    const std::optional<SourcePlace> place = diagnostic.place();
    if (place && diagnostic.source != SourceFile::none &&
        (place->line < 1 || place->line > shown.line_count() + 1)) {
      return "a diagnostic names line " + std::to_string(place->line) + " of a source of " +
             std::to_string(shown.line_count()) + " lines: " + diagnostic.message;
    }
    const auto within = [&](const SourceRange& range) {
      const auto in_text = [&](SourcePlace p) { return shown.place_of(shown.offset_of(p)) == p; };
      return in_text(range.start) && in_text(range.end) && shown.offset_of(range.start) <= shown.offset_of(range.end);
    };
    for (const FixIt& fix : diagnostic.fixes) {
      for (const TextEdit& edit : fix.edits) {
        if (edit.source == diagnostic.source && !within(edit.range)) {
          return "a fix-it edits outside its source: " + diagnostic.message;
        }
      }
    }
    if (render_diagnostic(diagnostic, shown).empty()) return "a diagnostic renders as nothing: " + diagnostic.message;
  }
  return {};
}

// Three stations, two kilometre references counting opposite ways, line
// speeds, a tunnel and three slowdowns: something for every crew sheet record
// to set.
ScenarioFacts small_line() {
  ScenarioFacts facts;
  facts.train_number = "2210";
  facts.route_length_m = 9000;
  facts.braked_mass_percent = 95;
  facts.cars = 3;
  facts.stations = {{"LAGOBIANCO", 0, -150, 150, 1, 8 * 3600},
                    {"CITT\xC3\x80 ALTA", 4000, 3800, 4200, 60, 8 * 3600 + 600},
                    {"MONTE C.le", 8500, 8300, 8700, 0, 8 * 3600 + 1200}};
  facts.km_references = {{0, 12000, false}, {5000, 30000, true}};
  facts.speed_limits_kmh = {{0, 60}, {1000, 90}, {6000, 40}};
  facts.gradients_per_mille = {{0, 0}, {300, 12}};
  facts.tunnels = {{"Colle", 5500}};
  facts.slowdowns = {{3900, 30, 150, false}, {2000, 60, 400, true}, {9100, 20, 100, false}};
  return facts;
}

// The rules of every framed line of every page, and its width.
std::string check_rules(const LineBuffer& lines, int page_lines, int first, int last, const std::vector<size_t>& rules,
                        size_t width, const char* document) {
  for (int i = 0; i < lines.line_count(); ++i) {
    const int line = i % page_lines + 1;
    if (line < first || line > last) continue;
    std::string text = lines.entry(i);
    // A card row may close with one blank after its last rule.
    if (text.size() == width + 1 && text.back() == ' ') text.pop_back();
    bool kept = text.size() == width;
    for (const size_t column : rules) kept = kept && text[column - 1] == '|';
    if (!kept)
      return std::string("line ") + std::to_string(i + 1) + " of the " + document + " breaks its rules: " + text;
  }
  return {};
}

}  // namespace

std::string read_crew_sheet_input(std::string_view input) {
  const CrewSheetReading reading = read_crew_sheet(input);
  const ShownSource shown("crew.txt", input);
  for (const DocumentNotice& notice : reading.notices) {
    if (notice.place &&
        (notice.place->line < 1 || notice.place->line > shown.line_count() + 1 || notice.place->column < 1)) {
      return "a notice names line " + std::to_string(notice.place->line) + ", column " +
             std::to_string(notice.place->column) + " of a sheet of " + std::to_string(shown.line_count()) +
             " lines: " + notice.message;
    }
  }
  if (reading.has_errors()) return {};
  const CrewDocuments documents = write_crew_documents(small_line(), reading.sheet);
  const bool refused =
      std::any_of(documents.notices.begin(), documents.notices.end(), [](const DocumentNotice& n) { return n.error; });
  if (refused) return {};
  // Every byte a character of Windows-1252, every line closed: the file renders.
  for (const LineBuffer* document : {&documents.notes, &documents.slowdown_order, &documents.train_card}) {
    static_cast<void>(render_text_file(*document));
  }
  if (std::string failure = check_rules(documents.train_card, kTrainCardPageLines, 18, 29,
                                        {3, 9, 15, 49, 65, 69, 76, 96}, 96, "train card");
      !failure.empty()) {
    return failure;
  }
  return check_rules(documents.slowdown_order, kSlowdownOrderPageLines, 9, 36, {2, 6, 35, 48, 59, 69, 82}, 82,
                     "slowdown order");
}

std::string compile_input(std::string_view input) {
  if (input.size() < 2) return {};
  const bool with_plan = (static_cast<unsigned char>(input[0]) & 1) != 0;
  const int route_steps = static_cast<unsigned char>(input[1]);
  const std::string_view sources = input.substr(2);
  const size_t split = sources.find('\0');
  SourceTexts texts;
  texts.line.bytes = route_steps == 0 ? std::string()
                                      : "[generale]\r\nlunghezza percorso, " + std::to_string(route_steps * 50) + "\r\n";
  texts.line.bytes->append(sources.substr(0, split));
  texts.train.bytes = split == std::string_view::npos ? std::string() : std::string(sources.substr(split + 1));

  // The author tool's checks ride along where bit 1 asks: they must not
  // change the compile, and every diagnostic must show its place in the text.
  const bool told = (static_cast<unsigned char>(input.front()) & 2) != 0;
  std::vector<Diagnostic> diagnostics;
  const Compilation compilation =
      compile_sources(texts, ascii_identity("Fuzz", "1"), with_plan, told ? &diagnostics : nullptr);
  // Error 25 from a fault of ours is still a fault, whatever the build records.
  if (!compilation.internal_fault.empty()) return "error 25 from a fault of ours: " + compilation.internal_fault;
  if (told) {
    if (std::string failure = check_diagnostics(texts, compilation, diagnostics); !failure.empty()) return failure;
  }
  if (compilation.status != CompileStatus::compiled) return {};
  const RouteModel& model = compilation.model;
  // Every compiled file of a finished route can be encoded, whatever the sources held.
  const size_t cell_file_bytes = encode_cell_file(model).size();
  if (cell_file_bytes != model.cells.size() * kCellBytes) {
    return "the cell file holds " + std::to_string(cell_file_bytes) + " bytes for " +
           std::to_string(model.cells.size()) + " cells";
  }
  static_cast<void>(encode_table_file(model));
  // A finished plan holds two tagged entries for every metre 0 to N.
  if (model.plan && model.plan->file_bytes().size() < 4 * (static_cast<size_t>(model.plan->last_metre()) + 1)) {
    return "the plan file holds " + std::to_string(model.plan->file_bytes().size()) + " bytes for metres 0 to " +
           std::to_string(model.plan->last_metre());
  }
  return {};
}

std::string read_fields(std::string_view input) {
  FieldReader in(input);
  // Each read takes at least one byte or ends the text: more reads than bytes is a reader going nowhere.
  size_t reads = 0;
  for (int kind = 0; !in.at_end(); kind = (kind + 1) % 5) {
    if (++reads > input.size() + 1) {
      return "read " + std::to_string(reads) + " of a text of " + std::to_string(input.size()) +
             " bytes made no progress";
    }
    try {
      switch (kind) {
        case 0:
          static_cast<void>(in.read_keyword());
          break;
        case 1:
          static_cast<void>(in.read_i32());
          break;
        case 2:
          static_cast<void>(in.read_i16());
          break;
        case 3:
          static_cast<void>(in.read_u8());
          break;
        default:
          static_cast<void>(in.read_text());
          break;
      }
    } catch (const InputError& failure) {
      // A refusal names a real place in the text; only a text that ends
      // inside a record leaves the place to the reader, which knows the record.
      if (failure.place() ? failure.place()->line < 1 || failure.place()->column < 1 : !in.at_end()) {
        const std::string place = failure.place() ? "line " + std::to_string(failure.place()->line) + ", column " +
                                                        std::to_string(failure.place()->column)
                                                  : "no place before the text's end";
        return "a refusal at " + place + ": " + failure.what();
      }
    }
  }
  return {};
}

namespace {

size_t take_u16(std::string_view& input) {
  if (input.size() < 2) return 0;
  const size_t value = static_cast<unsigned char>(input[0]) | static_cast<size_t>(static_cast<unsigned char>(input[1]))
                                                                  << 8;
  input.remove_prefix(2);
  return value;
}

std::string_view take(std::string_view& input, size_t size) {
  const std::string_view part = input.substr(0, size);
  input.remove_prefix(part.size());
  return part;
}

// What inspect and plot make of a scenario that decoded.
void read_as_the_tools_do(const DecodedScenario& scenario) {
  static_cast<void>(check_marks(scenario));
  static_cast<void>(route_length_m(scenario));
  const CompiledTable* table = scenario.table ? &*scenario.table : nullptr;
  if (table) {
    static_cast<void>(record_roles(*table));
    static_cast<void>(km_references(*table));
  }
  if (scenario.cells) {
    const std::vector<Cell>& cells = *scenario.cells;
    for (size_t i = 0; i < cells.size(); ++i)
      static_cast<void>(describe_marker(static_cast<int32_t>(i), cells[i], table));
    static_cast<void>(heights_m(cells));
    static_cast<void>(slowdowns_of(cells));
  }
  if (scenario.plan) static_cast<void>(summarize_plan(*scenario.plan));
}

}  // namespace

std::string decode_files(std::string_view input) {
  if (input.empty()) return {};
  const int kind = static_cast<unsigned char>(input.front()) % 4;
  input.remove_prefix(1);
  CompiledBytes files;
  if (kind == 0) files.cells = input;
  if (kind == 1) files.table = input;
  if (kind == 2) files.line_plan = input;
  if (kind == 3) {
    const size_t cell_bytes = take_u16(input);
    const size_t table_bytes = take_u16(input);
    files.cells = take(input, cell_bytes);
    files.table = take(input, table_bytes);
    files.line_plan = input;
  }
  const Decoded<DecodedScenario> decoded = decode_scenario(files);
  if (!decoded) {
    // A refusal says which file and what is wrong.
    if (decoded.error().message().empty()) return "a refusal without a message";
    return {};
  }
  read_as_the_tools_do(decoded.value());
  return {};
}

void stop_on(const std::string& failure) {
  if (failure.empty()) return;
  std::fprintf(stderr, "%s\n", failure.c_str());
  std::abort();
}

}  // namespace scenario::fuzzing
