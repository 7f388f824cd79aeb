#pragma once

// Compiled files stored in tests/compiler/fixtures, built into the test
// program (so that it needs no path to the source tree, under wine too).

#include <optional>
#include <string_view>

namespace scenario::testing {

// The stored file of that name, or nothing when none is stored.
std::optional<std::string_view> compiled_fixture(std::string_view name);

}  // namespace scenario::testing
