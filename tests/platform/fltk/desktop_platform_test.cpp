// The shipped builder without a display it can open: it builds exactly as the
// headless builder does (same files, same bytes, same lines, same status),
// and where the desktop asked for a window it could not show, a user who has
// no terminal finds what it said in a note beside the files. (Linux only.)
#include "platform/fltk/desktop_platform.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/builder_runs.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/terminal_run.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

testing::BuildOutcome headless_reference() {
  const testing::BuildOutcome reference =
      testing::build_in_empty_folder(SCENARIO_HEADLESS_REFERENCE_PATH, testing::kWithoutDesktop);
  EXPECT_EQ(reference.standard_error.rfind("Attendere\n", 0), 0u) << reference.standard_error;
  EXPECT_EQ(reference.files.count("ValdorenaC_Morlavesa_4721_note.txt"), 1u) << "the reference built nothing";
  return reference;
}

TEST(DesktopPlatform, WithoutADesktopBuildsAsTheHeadlessBuilder) {
  const testing::BuildOutcome reference = headless_reference();
  testing::expect_same_build(testing::build_in_empty_folder(SCENARIO_BUILDER_PATH, testing::kWithoutDesktop),
                             reference);
}

TEST(DesktopPlatform, AWindowTheDesktopCannotShowIsToldInANoteBesideTheFiles) {
  const testing::BuildOutcome reference = headless_reference();
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    std::string why;
  };
  const Case cases[] = {
      {"DISPLAY names a server that is not there",
       {"DISPLAY=:9919", "WAYLAND_DISPLAY="},
       "no desktop window: cannot open display \":9919\"\n"},
      {"DISPLAY is no display name", {"DISPLAY=nowhere"}, "no desktop window: cannot open display \"nowhere\"\n"},
      {"a Wayland desktop without an X display",
       {"DISPLAY=", "WAYLAND_DISPLAY=wayland-9919"},
       "no desktop window: the desktop offers no X display (DISPLAY is not set)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::BuildOutcome outcome = testing::build_in_empty_folder(SCENARIO_BUILDER_PATH, c.environment);
    ASSERT_EQ(outcome.files.count(kMissingWindowNote), 1u) << "no note of the missing window";
    EXPECT_EQ(outcome.files.at(kMissingWindowNote), c.why + "Attendere\n");
    // Besides the note, the run is the headless one: the terminal's lines unchanged.
    outcome.files.erase(kMissingWindowNote);
    testing::expect_same_build(outcome, reference);
  }
}

TEST(DesktopPlatform, FromATerminalTheLinesAreThereToReadAndNoNoteIsWritten) {
  if (!fs::exists(testing::kTerminalProgram)) GTEST_SKIP() << testing::kTerminalProgram << " is missing";
  const testing::TempFolder home;
  const fs::path builder = home.path() / "scenario_builder";
  fs::copy_file(SCENARIO_BUILDER_PATH, builder);
  const testing::ProgramRun run =
      testing::run_on_terminal(builder.string(), {}, home.path().string(), {"DISPLAY=:9919"});
  EXPECT_EQ(run.status, 0) << run.output_text;
  EXPECT_NE(run.output_text.find("Attendere"), std::string::npos) << run.output_text;
  EXPECT_TRUE(fs::exists(home.path() / "ValdorenaC_Morlavesa_4721.sim")) << "nothing built";
  EXPECT_FALSE(fs::exists(home.path() / kMissingWindowNote));
}

// The report that matters most to a user who double-clicked: the build
// stopped and wrote no compiled file.
TEST(DesktopPlatform, AFatalReportThatNoBoxCouldShowIsInTheNote) {
  const testing::TempFolder home;
  const fs::path probe = home.path() / "fatal_report_probe";
  fs::copy_file(FATAL_REPORT_PROBE_PATH, probe);
  const testing::ProgramRun run =
      testing::run_program(probe.string(), {home.path().string()}, home.path().string(), {"DISPLAY=:9919"});
  EXPECT_EQ(run.status, 1) << run.error_text;
  EXPECT_EQ(run.error_text, " Errore n. 1250\n");
  ASSERT_TRUE(fs::exists(home.path() / kMissingWindowNote));
  EXPECT_EQ(testing::read_file(home.path() / kMissingWindowNote),
            "no desktop window: cannot open display \":9919\"\n Errore n. 1250\n");
}

// FLTK is linked into the builder: it runs on a desktop that has the X
// libraries but no FLTK, and stays one file to copy.
TEST(DesktopPlatform, TheBuilderLoadsNoFltkLibrary) {
  // The dynamic loader names every library it loads, at start or later.
  const testing::BuildOutcome run =
      testing::build_in_empty_folder(SCENARIO_BUILDER_PATH, {"DISPLAY=:9919", "LD_DEBUG=files"});
  EXPECT_EQ(run.status, 0) << run.standard_error;
  ASSERT_NE(run.standard_error.find("file=libX11"), std::string::npos) << "the loader said nothing of X";
  EXPECT_EQ(run.standard_error.find("file=libfltk"), std::string::npos);
}

}  // namespace
}  // namespace scenario
