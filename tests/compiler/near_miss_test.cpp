// Which keyword a mistyped field is taken for: the "did you mean" of every
// unread field rests on it, so the limits of a near miss are held here.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string_view>

#include "compiler/source_checks.h"

namespace scenario {
namespace {

constexpr std::array<std::string_view, 6> kKeywords{"fine", "curva", "pendenza", "segnale", "massa frenata",
                                                    "lunghezza percorso"};

struct NearMiss {
  std::string_view typed;
  std::string_view taken_for;  // empty: none
};

// Names each case by what was typed, where GoogleTest would print the bytes of
// its views, addresses included, and so name it anew in every build.
void PrintTo(const NearMiss& miss, std::ostream* out) {
  *out << (miss.typed.empty() ? std::string_view("(nothing)") : miss.typed);
}

class ClosestKeyword : public ::testing::TestWithParam<NearMiss> {};

TEST_P(ClosestKeyword, TakesTheFieldForTheKeywordWithinItsEdits) {
  const auto taken = closest_keyword(GetParam().typed, kKeywords);
  EXPECT_EQ(taken.value_or(""), GetParam().taken_for) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ClosestKeyword,
    ::testing::Values(NearMiss{"pendeza", "pendenza"},       // a letter left out
                      NearMiss{"pnedenza", "pendenza"},      // two letters swapped count as one edit
                      NearMiss{"pnedneza", "pendenza"},      // two swaps: the two edits of an 8-letter keyword
                      NearMiss{"pndnz", ""},                 // three letters left out of 8: too far
                      NearMiss{"PENDENZA", "pendenza"},      // case does not count
                      NearMiss{"fien", "fine"},              // one swap in a keyword of 4
                      NearMiss{"fn", ""},                    // two edits in a keyword of 4: too far
                      NearMiss{"curve", "curva"},            // closest of several within reach
                      NearMiss{"segnali", "segnale"},        //
                      NearMiss{"lunghezza percoso", "lunghezza percorso"},
                      NearMiss{"lunghzza prcrso", "lunghezza percorso"},  // three edits of a long keyword
                      NearMiss{"lnghzza prcrso", ""},                      // four
                      NearMiss{"frenata", "massa frenata"},  // a word of a keyword of several words
                      NearMiss{"fren", "massa frenata"},
                      NearMiss{"fre", ""},                   // too short to be taken for a word
                      NearMiss{"", ""}, NearMiss{"1250", ""},
                      NearMiss{"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", ""}));

}  // namespace
}  // namespace scenario
