#pragma once

// The editor's side of a source: its text as the editor holds it (UTF-8 in
// the protocol's messages, positions counted in UTF-16 units) and its name as
// a URI; and the same as the compiler sees them.

#include <optional>
#include <string>
#include <string_view>

#include "source/input_error.h"

namespace scenario {

// The Windows-1252 bytes a source file holding the editor's text would have.
// Each UTF-16 unit of the text becomes one byte, so that a column of the
// source is a character of the editor: a character Windows-1252 lacks
// becomes "?" (twice beyond the basic plane), as saving would lose it, and
// U+0080 to U+009F become the bytes an editor shows them for.
std::string editor_text_to_source(std::string_view utf8);

// A protocol position (0-based line and UTF-16 character) and a place of the source.
struct EditorPosition {
  int line = 0;
  int character = 0;
  bool operator==(const EditorPosition&) const = default;
};
inline EditorPosition editor_position(SourcePlace place) { return {place.line - 1, place.column - 1}; }
inline SourcePlace source_place(EditorPosition position) { return {position.line + 1, position.character + 1}; }

// The path of a file URI ("file:///a/b%20c.txt": "/a/b c.txt"; "file:///c%3A/x": "c:/x"); none for another scheme.
std::optional<std::string> path_of_uri(std::string_view uri);
// The folder part of a URI, up to its last "/"; the name after it, percent-decoded.
std::string_view folder_of_uri(std::string_view uri);
std::string name_of_uri(std::string_view uri);
// A name percent-encoded as one segment of a URI.
std::string uri_segment(std::string_view name);

}  // namespace scenario
