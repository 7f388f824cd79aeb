#pragma once

// The scenario identity as an author types it on the command line: UTF-8
// names that the table stores as Windows-1252 and the file names keep as typed.

#include <optional>
#include <string>

#include "compiler/scenario_files.h"

namespace scenario {

// The identity, or none after saying on standard error why a name cannot
// be one (a character Windows-1252 lacks, a name that is no plain file name).
std::optional<Identity> typed_identity(const std::string& scenario_name, const std::string& train_number);

}  // namespace scenario
