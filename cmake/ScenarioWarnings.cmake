# Warnings for the project's own targets. -Werror only when asked for
# (SCENARIO_WERROR, which the test command turns on), so that any compiler or
# build type a user picks still builds.
function(scenario_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion -Wsign-conversion)
  if(SCENARIO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # g++ 12 at -O3 warns of overlapping copies, and of copies past any
    # object's size, inside std::string's own operator+ and append, where
    # inlining (a unity batch's more than a lone file's) shows it bounds it
    # cannot prove; the copies are within their strings. The warnings stay
    # shown, they just do not stop the build.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=stringop-overflow)
    endif()
  endif()
endfunction()
