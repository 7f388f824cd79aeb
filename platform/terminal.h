#pragma once

// What the process writes to: a terminal, where colour helps, or a file or pipe, where it would be noise.

namespace scenario {

// Readies the terminal, when standard output or standard error is one, for
// what the author tool writes: UTF-8 text and colour escapes. On Windows
// that means the console's output code page and its virtual-terminal
// processing, put back as they were at exit. Called first thing in main.
void prepare_terminal_output();

// Standard error is a terminal that shows colour escapes as colour.
bool standard_error_shows_colour();

}  // namespace scenario
