/*
 * Tests whether a keyword field selects a record, by containment of each of a match's two keys, in
 * the match's letter case or in any case. The names_* functions ask whether any keyword of one
 * table selects a field once letter case is set aside.
 */
#include "compiler/source_keywords.h"

#include <algorithm>

#include "source/field_reader.h"

namespace scenario {
namespace {

bool contains_key(std::string_view field, std::string_view key, LetterCase letter_case) {
  // Body and most train keywords have one key, so keys[1] is empty and, for {"pendenza"}, only
  // "pendenza" decides.
  if (key.empty()) return true;
  return letter_case == LetterCase::any ? contains_any_case(field, key) : contains(field, key);
}

template <typename Keyword, size_t N>
bool any_selects_any_case(const Keyword (&table)[N], std::string_view field) {
  return std::any_of(std::begin(table), std::end(table),
                     [field](const Keyword& keyword) { return keyword.match.selects_any_case(field); });
}

}  // namespace

bool KeywordMatch::selects(std::string_view field) const {
  return contains_key(field, keys[0], letter_case) && contains_key(field, keys[1], letter_case);
}

// Ignores letter_case: "Progressiva Tre", which selects() refuses as exact, still names
// km_reference_three here.
bool KeywordMatch::selects_any_case(std::string_view field) const {
  return contains_key(field, keys[0], LetterCase::any) && contains_key(field, keys[1], LetterCase::any);
}

// The brackets may stand anywhere and in either order: "]x[" also counts.
bool looks_like_section_header(std::string_view field) { return contains(field, "[") && contains(field, "]"); }

bool names_line_general_record(std::string_view field) { return any_selects_any_case(kLineGeneralRecords, field); }
bool names_line_body_record(std::string_view field) { return any_selects_any_case(kLineBodyRecords, field); }
bool names_train_record(std::string_view field) { return any_selects_any_case(kTrainRecords, field); }

}  // namespace scenario
