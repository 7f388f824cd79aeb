/*
 * Builds the author-facing markdown reference of every diagnostic code from the code table: a
 * fixed heading and preface, then one section per table entry in table order. Each section carries
 * the code's name, title, meaning and fix. The "## Warnings" heading is inserted once, just before
 * the first entry that carries a warning, so the table's order alone decides which heading each
 * entry falls under.
 */
#include "tools/diagnostic_reference.h"

#include "compiler/diagnostic_codes.h"

namespace scenario {

std::string diagnostic_reference_markdown() {
  std::string text =
      "# Diagnostics\n"
      "\n"
      "<!-- Written from the table of diagnostic codes (compiler/diagnostic_codes.cpp); a test holds this file\n"
      "     to it. After changing the table: SCENARIO_WRITE_DOCS=1 build/release/tests/unit_tests\n"
      "     --gtest_filter='DiagnosticReference.*' -->\n"
      "\n"
      "Every mistake `scenario_tool check` (and `compile`, and the editor's language server) tells has a\n"
      "code: a build error by the number the compiled files keep, a warning by a name that stays the same\n"
      "from one version to the next. JSON output gives it as `code`, SARIF as the rule's `id`, an editor\n"
      "beside the message. Build errors stop the reading where the line and train source pages say; a\n"
      "warning tells what the format asks but the compile does not check, and changes nothing compiled.\n"
      "\n"
      "## Build errors\n";
  // Set at the first warning entry and never cleared, so a build error listed after a warning
  // would still land under the Warnings heading.
  bool warnings = false;
  for (const CodeReference& reference : diagnostic_codes()) {
    if (reference.code.warning != Warning::none && !warnings) {
      warnings = true;
      text += "\n## Warnings\n";
    }
    // A warning's name is code, an error's number is not.
    const std::string_view quote = reference.code.warning == Warning::none ? "" : "`";
    // Each section is "### name: title", a blank line, the meaning, a blank line, then a "Fix:"
    // line; the leading newline keeps sections apart.
    text += "\n### ";
    text += quote;
    text += reference.name;
    text += quote;
    text += ": ";
    text += title_of(reference);
    text += "\n\n";
    text += std::string(reference.meaning) + "\n\n";
    text += "Fix: " + std::string(reference.fix) + "\n";
  }
  return text;
}

}  // namespace scenario
