#pragma once

// The built-in crew sheet: what the builder's crew documents show beyond its
// line and train sources.

#include "source/text_writer.h"

namespace scenario {

// The file's lines, closed by the end-of-file sentinel.
LineBuffer crew_sheet_lines();

}  // namespace scenario
