#pragma once

// A clean 5000 m line and a clean train for it, with rows of a test's own
// added, shared by the tests of what the author is told.

#include <initializer_list>
#include <string>
#include <string_view>

#include "support/source_rows.h"

namespace scenario::testing {

// A clean 5000 m line (cells 0 to 240); the rows given stand from line 5 on.
inline std::string clean_line_with(std::initializer_list<std::string_view> rows) {
  return lines({"[generale]", "lunghezza percorso, 5000", "[pendenze]", "pendenza, 0, 0"}) + lines(rows) +
         lines({"[fine]"});
}

// A clean train: one adhesion row, one speed row and stations at 0 m (ending
// at 300 m) and 4000 m (3700 to 4300 m), timed 10:00 and 10:30 so that any
// train keeps the time; the rows given stand from line 9 on.
inline std::string clean_train_with(std::initializer_list<std::string_view> rows) {
  return lines({"[generale]", "[aderenze]", "aderenza, 0, 100", "[vel_limite]", "velocita, 0, 80", "[stazioni]",
                "stazione, 0, 7, 300, 0,0,0, 0,0,0,0,0,0,0, 10,0,0, A",
                "stazione, 4000, 7, 300, 0,0,0, 0,0,0,0,0,0,60, 10,30,0, B"}) +
         lines(rows) + lines({"[fine]"});
}

}  // namespace scenario::testing
