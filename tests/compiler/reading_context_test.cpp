// A failure is recorded and told by one call, whoever finds it: the readers,
// the reading of the sources, the compile after them.

#include "compiler/reading_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/source_reading.h"
#include "support/source_rows.h"

namespace scenario {
namespace {

using testing::lines;

// Keeps every failure told, with the build error record as it stood when told.
class TellingSink : public AuthorSink {
 public:
  explicit TellingSink(const BuildError* record = nullptr) : record_(record) {}

  void failed(const Failure& failure) override {
    told.push_back(failure.code);
    if (record_ != nullptr) recorded_when_told.push_back(record_->code);
  }

  std::vector<BuildErrorCode> told;
  std::vector<BuildErrorCode> recorded_when_told;

 private:
  const BuildError* record_;
};

TEST(ReadingContext, AFailureIsRecordedAndToldInOneCall) {
  RouteModel model;
  BuildError error;
  error.position = 12345;
  TellingSink sink(&error);
  ReadingContext context{.model = model, .error = error, .author = sink};

  context.fail(Failure(BuildErrorCode::signal_cell_taken, SourceFile::train, SourcePlace{12, 1}, "segnale", 950,
                       failed::TakenCell{20}));
  EXPECT_EQ(error.code, BuildErrorCode::signal_cell_taken);
  EXPECT_EQ(error.source, SourceFile::train);
  EXPECT_EQ(error.place, (SourcePlace{12, 1}));
  EXPECT_EQ(error.position, 950);
  EXPECT_EQ(sink.told, std::vector{BuildErrorCode::signal_cell_taken});
  EXPECT_EQ(sink.recorded_when_told, std::vector{BuildErrorCode::signal_cell_taken});

  // One without a position of its own leaves the position; one of no source, no place.
  context.fail(Failure(BuildErrorCode::km_reference_not_multiple_of_50));
  EXPECT_EQ(error.code, BuildErrorCode::km_reference_not_multiple_of_50);
  EXPECT_EQ(error.source, SourceFile::none);
  EXPECT_EQ(error.place, SourcePlace{});
  EXPECT_EQ(error.position, 950);
  EXPECT_EQ(sink.told.size(), 2u);
}

TEST(ReadingContext, NobodyIsToldByDefault) {
  RouteModel model;
  BuildError error;
  ReadingContext context{.model = model, .error = error};
  context.fail(Failure(BuildErrorCode::route_too_long, failed::Value{2000000}));
  EXPECT_EQ(error.code, BuildErrorCode::route_too_long);
  bool told = false;
  context.done_with_source = [&told](SourceFile) { told = true; };
  context.done_with(SourceFile::line);
  EXPECT_TRUE(told);
}

// The readers tell every failure they record, as they record it.
TEST(ReadingContext, TheReadersTellEveryFailureTheyRecord) {
  const std::string line = lines(
      {"[generale]", "lunghezza percorso, 5000", "[pendenze]", "pendenza, 0, 0", "pendenza, 900000, 0", "[fine]"});
  const std::string train =
      lines({"[generale]", "aderenza, 0, 100", "velocita, 0, 80", "segnale, 500, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0",
             "segnale, 1000, 1, 4, 1, 0, 0, 0, 0, 0, 0, 0", "[fine]"});
  RouteModel model;
  TellingSink sink;
  const SourceReading reading =
      read_sources({{line, {}}, {train, {}}}, ascii_identity("T", "1"), /*with_plan=*/true, model, sink);
  // Error 15 in the line source, then carried to the train source's first signal, which it stops at.
  EXPECT_EQ(sink.told, (std::vector{BuildErrorCode::beyond_cell_array, BuildErrorCode::beyond_cell_array}));
  EXPECT_EQ(reading.error.source, SourceFile::train);
  EXPECT_EQ(reading.error.place, (SourcePlace{4, 1}));
  EXPECT_EQ(reading.error.position, 500);
  EXPECT_EQ(model.cells[21].marker, kNothing);
}

}  // namespace
}  // namespace scenario
