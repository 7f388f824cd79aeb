/*
 * Checks a typed scenario name and train number, then builds an Identity that holds both their
 * Windows-1252 bytes and the UTF-8 text as typed. The scenario name is checked first, and the
 * encoding check comes before the file-name check. The first failure complains and returns none.
 */
#include "tools/typed_identity.h"

#include <tuple>

#include "source/windows1252.h"
#include "tools/diagnostic_output.h"

namespace scenario {
namespace {

// A name that becomes part of file names must stay a plain name within the folder.
bool usable_in_file_names(const std::string& text) {
  // Refuses "/", "\", NUL, "." and ".."; an empty name passes this check.
  return text.find_first_of("/\\") == std::string::npos && text.find('\0') == std::string::npos && text != "." &&
         text != "..";
}

}  // namespace

std::optional<Identity> typed_identity(const std::string& scenario_name, const std::string& train_number) {
  const auto scenario_bytes = utf8_to_cp1252(scenario_name);
  const auto train_bytes = utf8_to_cp1252(train_number);
  // Pairs each typed name with its conversion and its label, so one loop body checks both and
  // names the one at fault.
  for (const auto& [typed, bytes, what] : {std::tuple{&scenario_name, &scenario_bytes, "scenario name"},
                                           std::tuple{&train_number, &train_bytes, "train number"}}) {
    if (!*bytes) {
      complain(std::string(what) + " \"" + *typed +
               "\" has a character the Windows-1252 code page lacks; the compiled table stores one byte a character");
      return std::nullopt;
    }
    if (!usable_in_file_names(*typed)) {
      complain(std::string(what) + " \"" + *typed + "\" cannot be part of a file name");
      return std::nullopt;
    }
  }
  return Identity{*scenario_bytes, *train_bytes, scenario_name, train_number};
}

}  // namespace scenario
