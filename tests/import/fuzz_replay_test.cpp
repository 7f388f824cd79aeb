// Every seed and kept finding of the import's fuzz targets, replayed in the
// ordinary builds (and so under the sanitizer build of the test command).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/import_fuzz_inputs.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

int replay_all(const std::string& target, std::string (*replay)(std::string_view)) {
  int inputs = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SCENARIO_FUZZ_DIR) / kind / target)) {
      if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
      std::string failure;
      EXPECT_NO_THROW(failure = replay(testing::read_file(entry.path()))) << entry.path();
      EXPECT_EQ(failure, "") << entry.path();
      ++inputs;
    }
  }
  return inputs;
}

TEST(ImportFuzzInputs, SeedsAndFindingsOfTheGpxImportReplayCleanly) {
  EXPECT_GT(replay_all("gpx", fuzzing::import_gpx), 0);
}

TEST(ImportFuzzInputs, SeedsAndFindingsOfTheOsmRouteImportReplayCleanly) {
  EXPECT_GT(replay_all("osm_route", fuzzing::import_osm_route), 0);
}

}  // namespace
}  // namespace scenario
