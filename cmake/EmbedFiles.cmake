# scenario_embed_files(OUTPUT HEADER FUNCTION FILES...): writes OUTPUT, a C++
# source that defines
#   std::optional<std::string_view> FUNCTION(std::string_view name)
# (declared in HEADER, within namespace scenario::testing) giving the bytes of
# each of FILES by its file name, and nothing for any other name. Written
# when CMake runs, which it does again when one of the files changes; the
# source is replaced only when its text changes.
function(scenario_embed_files output header function)
  set(arrays "")
  set(lookup "")
  set(number 0)
  foreach(file IN LISTS ARGN)
    get_filename_component(name ${file} NAME)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const unsigned char kFile${number}[] = {${bytes}};\n")
    string(APPEND lookup "  if (name == \"${name}\") {\n"
      "    return std::string_view(reinterpret_cast<const char*>(kFile${number}), sizeof kFile${number});\n  }\n")
    math(EXPR number "${number} + 1")
  endforeach()
  file(WRITE ${output}.new "// Written by CMake (cmake/EmbedFiles.cmake).\n#include \"${header}\"\n\n"
    "namespace scenario::testing {\nnamespace {\n${arrays}}  // namespace\n\n"
    "std::optional<std::string_view> ${function}(std::string_view name) {\n${lookup}  return std::nullopt;\n}\n\n"
    "}  // namespace scenario::testing\n")
  configure_file(${output}.new ${output} COPYONLY)
endfunction()
