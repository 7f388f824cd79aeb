/*
 * Backs the repeatable --no-warn option and the removal of warnings it names. Names are checked
 * against the diagnostic_codes table, where an entry with Warning::none is a build error and
 * cannot be turned off. Each accepted name is added to turned_off as its Warning. drop_turned_off
 * then erases matching warnings from a diagnostic list.
 */
#include "tools/warning_filter.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace scenario {
namespace {

std::optional<Warning> warning_named(std::string_view name) {
  for (const CodeReference& reference : diagnostic_codes()) {
    // Returns the first warning entry with this name; error entries are skipped even if the name
    // matches.
    if (reference.code.warning != Warning::none && reference.name == name) return reference.code.warning;
  }
  return std::nullopt;
}

bool names_build_error(std::string_view name) {
  return std::any_of(diagnostic_codes().begin(), diagnostic_codes().end(), [name](const CodeReference& reference) {
    return reference.code.warning == Warning::none && reference.name == name;
  });
}

// "empty-source, byte-order-mark, ...", in the order of the table.
std::string warning_codes() {
  std::string text;
  for (const CodeReference& reference : diagnostic_codes()) {
    if (reference.code.warning == Warning::none) continue;
    if (!text.empty()) text += ", ";
    text += reference.name;
  }
  return text;
}

}  // namespace

void add_no_warn_option(CLI::App& command, std::vector<Warning>& turned_off) {
  const CLI::Validator known_warning(
      [](std::string& name) -> std::string {
        if (warning_named(name)) return "";
        // A build error's name gets its own explanation instead of "no warning's code".
        const std::string said = names_build_error(name) ? "error " + name + " is a build error, which the compiled "
                                                                               "files keep: only warnings can be "
                                                                               "turned off"
                                                         : "\"" + name + "\" is no warning's code";
        return said + "; the warning codes are " + warning_codes() + " (docs/diagnostics.md)";
      },
      "CODE");
  // The option writes into this vector after the function returns, so it is shared and kept alive
  // by the each() callback's capture.
  auto names = std::make_shared<std::vector<std::string>>();
  command
      .add_option("--no-warn", *names, "leave out the warnings of this code (docs/diagnostics.md); repeatable")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(known_warning)
      ->each([names, &turned_off](const std::string& name) {
        // check has already accepted the name, so the lookup finds it; a repeated name is pushed
        // twice, which find in drop_turned_off tolerates.
        if (const std::optional<Warning> warning = warning_named(name)) turned_off.push_back(*warning);
      });
}

void drop_turned_off(std::vector<Diagnostic>& diagnostics, const std::vector<Warning>& turned_off) {
  std::erase_if(diagnostics, [&turned_off](const Diagnostic& diagnostic) {
    // Only warning-severity diagnostics are dropped; an error stays even if its warning field
    // matches.
    return diagnostic.severity == Severity::warning &&
           std::find(turned_off.begin(), turned_off.end(), diagnostic.warning) != turned_off.end();
  });
}

}  // namespace scenario
