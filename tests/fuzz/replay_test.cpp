// Every seed and every kept finding of the fuzz targets, replayed in the
// ordinary builds (and so under the sanitizer build of the test command).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_inputs.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// Replays every input kept for `target`, each failure named by the input's file.
int replay_all(const std::string& target, std::string (*replay)(std::string_view)) {
  int inputs = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(SCENARIO_FUZZ_DIR) / kind / target;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = (fs::path(kind) / target / entry.path().filename()).string();
      const std::string input = testing::read_file(entry.path());
      std::string failure;
      EXPECT_NO_THROW(failure = replay(input)) << name;
      EXPECT_EQ(failure, "") << name;
      ++inputs;
    }
  }
  return inputs;
}

TEST(FuzzInputs, SeedsAndFindingsOfTheWholeCompileReplayCleanly) {
  EXPECT_GT(replay_all("compile", fuzzing::compile_input), 0);
}

TEST(FuzzInputs, SeedsAndFindingsOfTheCrewSheetReplayCleanly) {
  EXPECT_GT(replay_all("crew_sheet", fuzzing::read_crew_sheet_input), 0);
}

TEST(FuzzInputs, SeedsAndFindingsOfTheDecoderReplayCleanly) {
  EXPECT_GT(replay_all("decoder", fuzzing::decode_files), 0);
}

TEST(FuzzInputs, SeedsAndFindingsOfTheLanguageServerReplayCleanly) {
  EXPECT_GT(replay_all("lsp", fuzzing::editor_session), 0);
}

TEST(FuzzInputs, SeedsAndFindingsOfTheFieldReaderReplayCleanly) {
  EXPECT_GT(replay_all("field_reader", fuzzing::read_fields), 0);
}

}  // namespace
}  // namespace scenario
