#include "compiler/source_reading.h"

#include <exception>
#include <new>
#include <optional>
#include <utility>

#include "compiler/file_store.h"
#include "compiler/line_reader.h"
#include "compiler/train_reader.h"

namespace scenario {
namespace {

// The one handler for every failure of the reading itself: whatever was
// placed stays, both sources are spent, and the failure is error 25, recorded
// and told at once.
void fail_reading(ReadingContext& context, SourceReading& reading, SourceFile source, std::string why,
                  std::optional<SourcePlace> place = std::nullopt, failed::Unreadable facts = {}) {
  Failure failure(BuildErrorCode::read_failure, facts);
  failure.source = source;
  failure.place = place;
  failure.detail = std::move(why);
  context.fail(failure);
  reading.line_spent = true;
  reading.train_spent = true;
}

// No source can cause this, so no place in one is given: the build still
// ends as a failed reading, its sources deleted, and says the fault is ours.
void fail_internally(ReadingContext& context, SourceReading& reading, SourceFile source, const char* what) {
  reading.internal_fault = what;
  fail_reading(context, reading, source, "internal fault while reading: " + reading.internal_fault);
}

std::string why_unreadable(const SourceText& text, std::string_view what) {
  return text.failure.empty() ? "the " + std::string(what) + " source file is missing" : text.failure;
}

}  // namespace

SourceReading read_sources(const SourceTexts& sources, const Identity& identity, bool with_plan, RouteModel& model,
                           AuthorSink& author, const std::function<void(SourceFile)>& done_with_source) {
  model.table[kScenarioRecord].text = identity.scenario_name;
  model.table[kTrainNumberRecord].text = identity.train_number;

  SourceReading reading;
  ReadingContext context{
      .model = model, .error = reading.error, .author = author, .done_with_source = done_with_source};
  // The train source is told about even when the line half keeps it from being read.
  const auto train_not_read = [&] {
    if (sources.train.bytes) author.source_text(SourceFile::train, *sources.train.bytes);
    author.train_source_not_read(reading.error);
  };
  if (!sources.line.bytes) {
    if (sources.line.failure.empty()) {
      context.fail(Failure(BuildErrorCode::line_source_missing));
    } else {
      fail_reading(context, reading, SourceFile::line, sources.line.failure);
    }
    train_not_read();
    return reading;
  }
  reading.line_spent = true;

  author.source_text(SourceFile::line, *sources.line.bytes);
  SourceFile reading_now = SourceFile::line;
  try {
    const LineReading line = read_line_source(*sources.line.bytes, with_plan, context);
    if (!line.read_train_source) {
      train_not_read();
      return reading;
    }
    if (!sources.train.bytes) {
      fail_reading(context, reading, SourceFile::train, why_unreadable(sources.train, "train"));
      return reading;
    }
    reading_now = SourceFile::train;
    reading.train_spent = true;
    author.source_text(SourceFile::train, *sources.train.bytes);
    const TrainReading train = read_train_source(*sources.train.bytes, line.sign_floor, context);
    reading.stations = train.stations;
    reading.train_read_whole = train.read_whole;
  } catch (const InputError& failure) {
    // The failure quotes the source's own bytes.
    fail_reading(context, reading, reading_now, failure.what(), failure.place(),
                 {.record = failure.record_place(), .quotes_source = true});
    if (reading_now == SourceFile::line) train_not_read();
  } catch (const FileError& failure) {
    // A source that cannot be deleted once read.
    fail_reading(context, reading, reading_now, failure.what());
    if (reading_now == SourceFile::line) train_not_read();
  } catch (const std::bad_alloc&) {
    // The machine's limit, not a fault of ours: a failed reading like any other.
    fail_reading(context, reading, reading_now, "out of memory while reading");
    if (reading_now == SourceFile::line) train_not_read();
  } catch (const std::exception& failure) {
    fail_internally(context, reading, reading_now, failure.what());
    if (reading_now == SourceFile::line) train_not_read();
  } catch (...) {
    fail_internally(context, reading, reading_now, "an unknown failure");
    if (reading_now == SourceFile::line) train_not_read();
  }
  return reading;
}

}  // namespace scenario
