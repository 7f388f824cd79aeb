#pragma once

// The train card: the train's identity in framed header boxes, then the
// timetable grid with one row per station and line point in route order,
// eleven rows a page.

#include "documents/crew_sheet.h"
#include "documents/document_notice.h"
#include "documents/scenario_facts.h"
#include "source/text_writer.h"

namespace scenario {

inline constexpr int kTimetableRowsPerPage = 11;
inline constexpr int kTrainCardPageLines = 30;

// The card's pages, closed by the end-of-file sentinel. What the card cannot
// show as the data or the sheet has it is told in `notices`.
LineBuffer train_card_lines(const ScenarioFacts& facts, const CrewSheet& sheet, DocumentNotices& notices);

// A station's name as the forms write it: upper case, a central station "C.".
std::string card_station_name(std::string_view name);

}  // namespace scenario
