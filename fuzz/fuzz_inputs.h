#pragma once

// What one fuzz input does to the code under test, shared by the fuzz targets
// and by the test that replays every kept input in the ordinary builds. Each
// function returns what failed to hold for the input, or nothing when all
// held: a fuzz target stops on it, the replay test names the input with it.

#include <string>
#include <string_view>

namespace scenario::fuzzing {

// The whole compile of one input. Byte 0 holds two flags: bit 0 asks for the
// plan, bit 1 for the author tool's checks along. Byte 1 chooses the route:
// 0 takes the line source as it stands; k from 1 to 255 puts a route of
// k × 50 m (up to 12,750 m) before it, as "[generale]" and a route length
// record, so that the line part holds what follows them: most inputs then
// compile a short route and a short plan, many times a second, while a
// route of any length stays one record away. The rest is the line source up
// to the first NUL byte and the train source after it. Encodes every
// compiled file of a finished route. Fails on error 25 from a fault of ours,
// on a compiled file of the wrong size, and, with the checks, on a last
// error told that is not the one the compile holds or a diagnostic that
// names a line the source does not have.
std::string compile_input(std::string_view input);

// Reads one input as a source of fields, a keyword, a number of each width
// and a text in turn, until its end. Fails when a read makes no progress, and
// on a refusal that names no real place in the text.
std::string read_fields(std::string_view input);

// Decodes one input as compiled files, and reads a decoded scenario as the
// inspect and plot commands do. Byte 0 chooses: 0 the cell file, 1 the table
// file, 2 the line plan file, 3 all three (two 16-bit lengths for the cell and
// table files, the plan file after them). Fails on a refusal without a message.
std::string decode_files(std::string_view input);

// Reads one input as a crew sheet and, when it reads without an error,
// writes the three crew documents of a small fixed line with it. Fails when a
// notice names no real place in the text, when an error leaves documents
// written, and when a page of the card or the order breaks its column rules.
std::string read_crew_sheet_input(std::string_view input);

// An editor's session with the language server. Byte 0 chooses: even, the
// rest is the byte stream an editor writes (framed messages, read a few bytes
// at a time); odd, the rest is the text of a source (a train source with bit
// 1, a line source without), opened beside a clean partner, asked about with
// hover, completion and code actions at places all through it, outlined,
// changed and closed. Fails when the server sends anything but JSON-RPC
// messages, answers a request other than once, or names a place outside the
// text; an exception out of it, or a crash, is a finding of its own.
std::string editor_session(std::string_view input);

// For the fuzz targets: writes a failure to standard error and aborts, so
// that the fuzzer keeps the input; returns when there is none.
void stop_on(const std::string& failure);

}  // namespace scenario::fuzzing
