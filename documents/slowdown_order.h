#pragma once

// The day's slowdown order: a framed table with one row per slowdown of the
// train source, twenty-one rows a page, and the legend of the prescriptions
// a row may cite by letter.

#include "documents/crew_sheet.h"
#include "documents/document_notice.h"
#include "documents/scenario_facts.h"
#include "source/text_writer.h"

namespace scenario {

inline constexpr int kSlowdownRowsPerPage = 21;
inline constexpr int kSlowdownOrderPageLines = 45;

// The order's pages, closed by the end-of-file sentinel.
LineBuffer slowdown_order_lines(const ScenarioFacts& facts, const CrewSheet& sheet, DocumentNotices& notices);

}  // namespace scenario
