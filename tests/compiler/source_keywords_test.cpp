#include "compiler/source_keywords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace scenario {
namespace {

template <typename Keyword>
bool selected_by(std::span<const Keyword> records, std::string_view field) {
  return std::any_of(records.begin(), records.end(), [field](const Keyword& k) { return k.match.selects(field); });
}

// Every keyword as a writer spells it selects a record of its table, and every
// record of the table is selected by a keyword as spelled: the two lists of a
// table cannot drift apart.
template <typename Keyword>
void expect_spellings_match_records(std::span<const Keyword> records, std::span<const std::string_view> spellings) {
  for (const std::string_view spelling : spellings) {
    EXPECT_TRUE(selected_by(records, spelling)) << spelling << " selects no record";
  }
  for (const Keyword& record : records) {
    EXPECT_TRUE(std::any_of(spellings.begin(), spellings.end(),
                            [&](std::string_view spelling) { return record.match.selects(spelling); }))
        << "record " << static_cast<int>(record.record) << " has no spelling";
  }
}

TEST(SourceKeywords, EverySpellingSelectsARecordAndEveryRecordHasASpelling) {
  expect_spellings_match_records<LineGeneralKeyword>(kLineGeneralRecords, kLineGeneralKeywords);
  expect_spellings_match_records<LineBodyKeyword>(kLineBodyRecords, kLineBodyKeywords);
  expect_spellings_match_records<TrainKeyword>(kTrainRecords, kTrainKeywords);
}

TEST(SourceKeywords, HeadersAreNoKeywordsAndLookLikeHeaders) {
  for (const auto headers :
       {std::span<const std::string_view>(kLineHeaders), std::span<const std::string_view>(kTrainHeaders)}) {
    for (const std::string_view header : headers) {
      EXPECT_TRUE(looks_like_section_header(header)) << header;
    }
  }
  EXPECT_EQ(kLineHeaders[0], kGeneralHeader);
  EXPECT_EQ(kTrainHeaders[0], kGeneralHeader);
  EXPECT_EQ(kLineHeaders[std::size(kLineHeaders) - 1], kEndHeader);
  EXPECT_EQ(kTrainHeaders[std::size(kTrainHeaders) - 1], kEndHeader);
}

// A keyword is recognised by what the field contains: anywhere in it, in any
// letter case, except the line's general records, which are lower case only.
TEST(SourceKeywords, AFieldSelectsByWhatItContains) {
  const auto body = [](std::string_view field) { return selected_by<LineBodyKeyword>(kLineBodyRecords, field); };
  EXPECT_TRUE(body("xxPenDENZAyy"));
  EXPECT_TRUE(body("CARTELLO con INDICATore"));
  EXPECT_FALSE(body("cartello"));
  const auto general = [](std::string_view field) {
    return selected_by<LineGeneralKeyword>(kLineGeneralRecords, field);
  };
  EXPECT_TRUE(general("Lunghezza del PERCORSO"));
  EXPECT_TRUE(general("progressiva tre"));
  EXPECT_FALSE(general("Progressiva tre"));
  EXPECT_FALSE(general("sfondo Uno"));
  EXPECT_TRUE(names_line_general_record("sfondo Uno"));
  EXPECT_TRUE(selected_by<TrainKeyword>(kTrainRecords, "MASSA frenata"));
  EXPECT_FALSE(selected_by<TrainKeyword>(kTrainRecords, "massa"));
  EXPECT_TRUE(names_train_record("Velocità"));
}

// The first digit of the table that the field holds, not the first in the field.
TEST(SourceKeywords, CurveClassAndCodeSystemGoByTableOrder) {
  const auto curve_class = [](std::string_view field) -> std::optional<size_t> {
    for (size_t i = 0; i < std::size(kCurveClassDigits); ++i) {
      if (field.find(kCurveClassDigits[i]) != std::string_view::npos) return i + 1;
    }
    return std::nullopt;
  };
  EXPECT_EQ(curve_class("curvad52"), 2u);
  EXPECT_EQ(curve_class("curvas7"), std::nullopt);
  EXPECT_EQ(kCodeSystemDigits[0].code_system, 4);
  EXPECT_EQ(kCodeSystemDigits[1].code_system, 9);
}

}  // namespace
}  // namespace scenario
