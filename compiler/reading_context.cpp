/*
 * Gives AuthorSink its defaults, which tell nobody, and lets ReadingContext record a failure and
 * hand each finished source to the builder's callback.
 */
#include "compiler/reading_context.h"

namespace scenario {

// A function-local static, so every sink that keeps this default shares one listener that does
// nothing.
LineListener& AuthorSink::line() {
  static LineListener nobody;
  return nobody;
}

TrainListener& AuthorSink::train() {
  static TrainListener nobody;
  return nobody;
}

AuthorSink& AuthorSink::nobody() {
  static AuthorSink nobody;
  return nobody;
}

// The place becomes an empty SourcePlace when the failure has none. The position is kept from an
// earlier failure when this one has none.
void ReadingContext::fail(const Failure& failure) {
  error.code = failure.code;
  error.source = failure.source;
  error.place = failure.place.value_or(SourcePlace{});
  if (failure.position_m) error.position = *failure.position_m;
  error.detail = failure.detail;
  author.failed(failure);
}

// Does nothing when no callback was given.
void ReadingContext::done_with(SourceFile source) const {
  if (done_with_source) done_with_source(source);
}

}  // namespace scenario
