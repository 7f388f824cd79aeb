#pragma once

// The message list for authors, docs/diagnostics.md: every diagnostic code
// with what it means and how to fix it, written from the one table that holds
// them (compiler/diagnostic_codes.h).

#include <string>

namespace scenario {

std::string diagnostic_reference_markdown();

}  // namespace scenario
