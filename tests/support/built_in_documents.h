#pragma once

// The builder's three crew documents, written as the builder writes them:
// from its own sources, compiled, and its built-in crew sheet.

#include "crew/crew_facts.h"
#include "compiler/compile.h"
#include "documents/crew_documents.h"
#include "documents/crew_sheet.h"
#include "source/built_in/crew_data.h"
#include "source/built_in/line_data.h"
#include "source/text_writer.h"
#include "source/built_in/train_data.h"

namespace scenario::testing {

inline const Identity& built_in_identity() {
  static const Identity identity = ascii_identity("ValdorenaC_Morlavesa", "4721");
  return identity;
}

inline ScenarioFacts built_in_facts() {
  const Compilation compilation = compile_sources(
      SourceTexts{{render_text_file(line_source_lines()), {}}, {render_text_file(train_source_lines()), {}}},
      built_in_identity(), /*with_plan=*/false);
  return crew_facts(compilation, built_in_identity());
}

inline const CrewDocuments& built_in_documents() {
  static const CrewDocuments documents =
      write_crew_documents(built_in_facts(), read_crew_sheet(render_text_file(crew_sheet_lines())).sheet);
  return documents;
}

}  // namespace scenario::testing
