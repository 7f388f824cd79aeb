#pragma once

// The three crew documents of a scenario, from its facts and a crew sheet.

#include "documents/crew_sheet.h"
#include "documents/document_notice.h"
#include "documents/scenario_facts.h"
#include "source/text_writer.h"

namespace scenario {

struct CrewDocuments {
  LineBuffer notes;
  LineBuffer slowdown_order;
  LineBuffer train_card;
  // What the papers could not show as the data or the sheet has it; an error
  // when a document would not fit a scenario text file, which then holds
  // nothing and none of the three is fit to write.
  DocumentNotices notices;
};

CrewDocuments write_crew_documents(const ScenarioFacts& facts, const CrewSheet& sheet);

}  // namespace scenario
