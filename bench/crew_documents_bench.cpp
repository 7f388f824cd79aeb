// The builder's crew documents as it writes them before its compile: its two
// sources read in memory, its crew sheet read, the three documents written
// and rendered as file bytes.

#include <benchmark/benchmark.h>

#include <string>

#include "crew/crew_facts.h"
#include "compiler/compile.h"
#include "documents/crew_documents.h"
#include "documents/crew_sheet.h"
#include "source/built_in/crew_data.h"
#include "source/built_in/line_data.h"
#include "source/text_writer.h"
#include "source/built_in/train_data.h"

namespace scenario {
namespace {

void BM_BuiltInCrewDocuments(benchmark::State& state) {
  const std::string line = render_text_file(line_source_lines());
  const std::string train = render_text_file(train_source_lines());
  const Identity identity = ascii_identity("ValdorenaC_Morlavesa", "4721");
  for (auto _ : state) {
    const Compilation compilation = compile_sources(SourceTexts{{line, {}}, {train, {}}}, identity, false);
    const CrewSheetReading sheet = read_crew_sheet(render_text_file(crew_sheet_lines()));
    const CrewDocuments documents = write_crew_documents(crew_facts(compilation, identity), sheet.sheet);
    for (const LineBuffer* document : {&documents.notes, &documents.slowdown_order, &documents.train_card}) {
      std::string bytes = render_text_file(*document);
      benchmark::DoNotOptimize(bytes.data());
    }
  }
}
BENCHMARK(BM_BuiltInCrewDocuments)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scenario
