#pragma once

// The scenario notes for the driver: the crew sheet's own prose when it has
// some, otherwise the line's facts from the data, in the papers' Italian.

#include "documents/crew_sheet.h"
#include "documents/document_notice.h"
#include "documents/scenario_facts.h"
#include "source/text_writer.h"

namespace scenario {

// The file's lines, closed by the end-of-file sentinel.
LineBuffer notes_lines(const ScenarioFacts& facts, const CrewSheet& sheet, DocumentNotices& notices);

}  // namespace scenario
