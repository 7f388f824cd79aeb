// The table of diagnostic codes holds every build error the compiler records
// and every warning, each once, under a name of its own, with its meaning and
// its fix.

#include "compiler/diagnostic_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace scenario {
namespace {

TEST(DiagnosticCodes, EveryErrorAndWarningHasOneEntryWithAMeaningAndAFix) {
  std::set<std::string> names;
  for (const CodeReference& reference : diagnostic_codes()) {
    SCOPED_TRACE(std::string(reference.name));
    EXPECT_TRUE(names.insert(std::string(reference.name)).second) << "twice";
    EXPECT_FALSE(title_of(reference).empty());
    EXPECT_FALSE(reference.meaning.empty());
    EXPECT_FALSE(reference.fix.empty());
    const bool error = reference.code.warning == Warning::none;
    EXPECT_NE(error, reference.code.error == BuildErrorCode::none) << "an entry is an error or a warning";
    if (error) {
      EXPECT_EQ(reference.name, std::to_string(number_of(reference.code.error)));
    }
  }
  // Every number with a meaning is one the compiler records or reports.
  for (int32_t number = 1; number <= 1251; ++number) {
    if (build_error_meaning(number) == "unknown build error") continue;
    EXPECT_EQ(reference_of({static_cast<BuildErrorCode>(number), Warning::none}).name, std::to_string(number));
  }
  for (int warning = 1; warning <= static_cast<int>(Warning::no_line_source); ++warning) {
    EXPECT_NO_THROW(reference_of({BuildErrorCode::none, static_cast<Warning>(warning)})) << "warning " << warning;
  }
  EXPECT_EQ(reference_of({BuildErrorCode::none, Warning::unknown_keyword}).name, "unknown-keyword");
}

}  // namespace
}  // namespace scenario
