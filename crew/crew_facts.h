#pragma once

// What the crew documents need of a compiled scenario, taken from what the
// compile read: the stations and references of the table, the line's speeds,
// gradients and tunnel boards from the cells, the slowdown rows.

#include "compiler/compile.h"
#include "compiler/scenario_files.h"
#include "documents/scenario_facts.h"

namespace scenario {

ScenarioFacts crew_facts(const Compilation& compilation, const Identity& identity);

}  // namespace scenario
