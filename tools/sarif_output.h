#pragma once

// The diagnostics as a SARIF 2.1.0 log, for code review tools and CI systems:
// one run of scenario_tool, one rule for every diagnostic code with its help,
// and a result for every diagnostic with its place, related places and fixes.

#include <string>
#include <string_view>
#include <vector>

#include "compiler/diagnostics.h"
#include "tools/diagnostic_output.h"

namespace scenario {

std::string diagnostics_sarif(const std::vector<Diagnostic>& diagnostics, const AuthorSources& sources);

// A path as the author gave it, as a URI reference: relative paths stay
// relative (with "/" between folders), absolute ones become file URIs, and
// every byte outside the unreserved characters is percent-encoded.
std::string path_uri(std::string_view path);

}  // namespace scenario
