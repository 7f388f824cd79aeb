#include "documents/crew_documents.h"

#include <stdexcept>

#include "documents/notes.h"
#include "documents/slowdown_order.h"
#include "documents/train_card.h"

namespace scenario {
namespace {

template <typename Write>
void write_document(LineBuffer& into, const char* what, DocumentNotices& notices, Write write) {
  try {
    into = write();
  } catch (const std::length_error&) {
    notices.push_back({true,
                       std::nullopt,
                       std::string("the ") + what + " would run past the " + std::to_string(kLineBufferEntries - 1) +
                           " lines a scenario text file holds",
                       {},
                       {}});
  }
}

}  // namespace

CrewDocuments write_crew_documents(const ScenarioFacts& facts, const CrewSheet& sheet) {
  CrewDocuments documents;
  DocumentNotices& notices = documents.notices;
  write_document(documents.notes, "notes", notices, [&] { return notes_lines(facts, sheet); });
  write_document(documents.slowdown_order, "slowdown order", notices,
                 [&] { return slowdown_order_lines(facts, sheet, notices); });
  write_document(documents.train_card, "train card", notices, [&] { return train_card_lines(facts, sheet, notices); });
  return documents;
}

}  // namespace scenario
