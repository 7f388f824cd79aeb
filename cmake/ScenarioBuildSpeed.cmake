# How the heavy third-party headers are compiled: once per target, as a
# precompiled header, instead of once per file. Every target of the tests and
# of the tools takes them through these functions, so a new test program gets
# the same treatment by calling scenario_test_program().
#
# SCENARIO_UNITY_BUILD (ON by default) also compiles every target's files in
# batches, each one translation unit. Each file of ours includes much the same
# standard headers, and each would otherwise compile and optimise the same
# inline code (strings, vectors, GoogleTest's macros) anew: the compiler
# library took half the time in batches of 8 (20 CPU-s instead of 43, at -O3).
# A name a file keeps to itself must therefore be unique in its library.

option(SCENARIO_UNITY_BUILD "Compile each target's files in batches (unity build)" ON)
set(SCENARIO_UNITY_BATCH_SIZE 8 CACHE STRING "Files per batch of a unity build")
if(SCENARIO_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${SCENARIO_UNITY_BATCH_SIZE})
endif()

# The headers behind each name given to scenario_precompile_headers().
set(_scenario_heavy_gtest <gtest/gtest.h>)
set(_scenario_heavy_cli11 <CLI/CLI.hpp>)
set(_scenario_heavy_json <nlohmann/json.hpp>)
# The standard library headers nearly every file of ours includes.
set(_scenario_heavy_std <algorithm> <cstdint> <cstdio> <filesystem> <map> <memory> <optional> <set>
  <stdexcept> <string> <string_view> <vector>)

# scenario_precompile_headers(target gtest|cli11|json ...): precompiles the
# standard library's common headers and the named libraries' headers for the
# target's C++ files. The files still include what they use, so each one
# also builds alone (SCENARIO_PRECOMPILE_HEADERS=OFF shows it).
option(SCENARIO_PRECOMPILE_HEADERS "Precompile the heavy headers of the tests and the tools" ON)
function(scenario_precompile_headers target)
  if(NOT SCENARIO_PRECOMPILE_HEADERS)
    return()
  endif()
  set(headers ${_scenario_heavy_std})
  foreach(library IN LISTS ARGN)
    if(NOT DEFINED _scenario_heavy_${library})
      message(FATAL_ERROR "scenario_precompile_headers: no headers known for '${library}'")
    endif()
    list(APPEND headers ${_scenario_heavy_${library}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# scenario_test_program(target SOURCES files... [LIBRARIES targets...] [HEADERS cli11|json ...])
# A GoogleTest program: its files compiled in unity batches over the
# precompiled GoogleTest, linked with gtest_main, with the project's warnings.
# Discovering its tests is left to the caller (gtest_discover_tests or add_test).
function(scenario_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;HEADERS")
  add_executable(${target} ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} GTest::gtest GTest::gtest_main)
  scenario_warnings(${target})
  # A test program's own code is mostly GoogleTest's macros, and its time is
  # spent in the code under test: it is compiled at -O0 whatever the build's
  # own level, in about 70% of -O1's time. The libraries and programs under
  # test keep the build's optimisation.
  target_compile_options(${target} PRIVATE -O0)
  if(SCENARIO_FUZZ)
    # No fuzzer runs a test program: the fuzzer's coverage of its code, under
    # the sanitizers, would triple its compile time for nothing.
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  scenario_precompile_headers(${target} gtest ${arg_HEADERS})
endfunction()
