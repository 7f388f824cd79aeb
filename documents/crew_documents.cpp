/*
 * Builds the three crew documents from the facts and the sheet in a fixed order: notes, then
 * slowdown order, then train card. Each adds to one shared notice list, so the notices come out in
 * document order.
 */
#include "documents/crew_documents.h"

#include "documents/notes.h"
#include "documents/slowdown_order.h"
#include "documents/train_card.h"

namespace scenario {

CrewDocuments write_crew_documents(const ScenarioFacts& facts, const CrewSheet& sheet) {
  CrewDocuments documents;
  documents.notes = notes_lines(facts, sheet, documents.notices);
  documents.slowdown_order = slowdown_order_lines(facts, sheet, documents.notices);
  documents.train_card = train_card_lines(facts, sheet, documents.notices);
  return documents;
}

}  // namespace scenario
