#pragma once

// Warnings an author has chosen not to hear, by their codes: `--no-warn CODE`
// on check and compile, as often as needed. A build error cannot be turned
// off: the compiled files keep it all the same.

#include <vector>

#include "compiler/diagnostic_codes.h"
#include "compiler/diagnostics.h"

namespace CLI {
class App;
}

namespace scenario {

// --no-warn, into `turned_off`; a name that is no warning's code is refused
// as a usage error listing the codes there are.
void add_no_warn_option(CLI::App& command, std::vector<Warning>& turned_off);

// Leaves out every warning whose code is in `turned_off`; errors all stay.
void drop_turned_off(std::vector<Diagnostic>& diagnostics, const std::vector<Warning>& turned_off);

}  // namespace scenario
