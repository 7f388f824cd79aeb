#pragma once

// A map of what an import started from, drawn as SVG: the track as the
// points give it, its tunnels, and the stations beside it, north up.

#include <string>

#include "import/line_import.h"

namespace scenario::import {

std::string input_map_svg(const ImportedLine& line, const std::string& title);

}  // namespace scenario::import
