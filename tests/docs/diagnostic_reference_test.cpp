// docs/diagnostics.md is the message list written from the table of codes,
// so that no code is missing from it and none it lists has gone.

#include "tools/diagnostic_reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "compiler/diagnostic_codes.h"

namespace scenario {
namespace {

const std::string kPath = std::string(SCENARIO_DOCS_DIR) + "/diagnostics.md";

TEST(DiagnosticReference, TheMessageListIsWrittenFromTheTableOfCodes) {
  const std::string written = diagnostic_reference_markdown();
  const char* rewrite = std::getenv("SCENARIO_WRITE_DOCS");
  if (rewrite != nullptr && *rewrite != '\0') {
    std::ofstream(kPath, std::ios::binary) << written;
  }
  std::ifstream file(kPath, std::ios::binary);
  ASSERT_TRUE(file) << kPath << " is missing";
  std::ostringstream held;
  held << file.rdbuf();
  EXPECT_EQ(held.str(), written) << kPath << " differs from the table of codes; after changing the table, run "
                                 << "SCENARIO_WRITE_DOCS=1 unit_tests --gtest_filter='DiagnosticReference.*'";
  for (const CodeReference& reference : diagnostic_codes()) {
    const std::string name(reference.name);
    const std::string heading = reference.code.warning == Warning::none ? "### " + name + ": " : "### `" + name + "`: ";
    EXPECT_NE(held.str().find(heading), std::string::npos) << name << " is not listed";
  }
}

}  // namespace
}  // namespace scenario
