// Without a reachable X display the shipped builder must run exactly as the
// headless builder does: same files, same bytes, same lines, same status.
#ifndef _WIN32

#include <gtest/gtest.h>

#include "support/builder_runs.h"

namespace scenario {
namespace {

TEST(BuilderWithoutADisplay, BuildsAsTheHeadlessBuilder) {
  const testing::BuildOutcome reference =
      testing::build_in_empty_folder(SCENARIO_HEADLESS_REFERENCE_PATH, {"DISPLAY="});
  ASSERT_EQ(reference.standard_error.rfind("Attendere\n", 0), 0u) << reference.standard_error;
  ASSERT_EQ(reference.files.count("ValdorenaC_Morlavesa_4721_note.txt"), 1u) << "the reference built nothing";

  struct Case {
    const char* what;
    std::vector<std::string> environment;
  };
  const Case cases[] = {
      {"no DISPLAY", {"DISPLAY="}},
      {"DISPLAY names a server that is not there", {"DISPLAY=:9919"}},
      {"DISPLAY is no display name", {"DISPLAY=nowhere"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::expect_same_build(testing::build_in_empty_folder(SCENARIO_BUILDER_PATH, c.environment), reference);
  }
}

// The desktop's libraries cost a headless build a fifth of its time: without a
// display named they are never loaded; with one named the desktop module
// brings them in, even when that display then cannot be opened.
TEST(BuilderWithoutADisplay, LoadsTheDesktopLibrariesOnlyWhenADisplayIsNamed) {
  struct Case {
    const char* display;
    bool loads_the_desktop;
  };
  const Case cases[] = {{"DISPLAY=", false}, {"DISPLAY=:9919", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    // The dynamic loader names every library it loads, at start or later.
    const testing::BuildOutcome run =
        testing::build_in_empty_folder(SCENARIO_BUILDER_PATH, {c.display, "LD_DEBUG=files"});
    EXPECT_EQ(run.status, 0) << run.standard_error;
    ASSERT_NE(run.standard_error.find("file=libc.so"), std::string::npos) << "the loader said nothing";
    EXPECT_EQ(run.standard_error.find("file=libfltk") != std::string::npos, c.loads_the_desktop);
    EXPECT_EQ(run.standard_error.find("file=libX11") != std::string::npos, c.loads_the_desktop);
  }
}

}  // namespace
}  // namespace scenario

#endif
