#pragma once

// Standard input and output as channels of bytes, for a protocol that counts
// them (the language server's): nothing translated on the way, a read that
// gives what has arrived without waiting for more, and a write that is sent
// at once.

#include <cstddef>
#include <string_view>

namespace scenario {

// Standard input and output in binary mode: Windows would otherwise turn
// "\n" into "\r\n" and stop at a Ctrl-Z byte.
void use_binary_standard_streams();

// At least one byte once any has arrived, at most `size`; 0 at the end of the input.
size_t read_standard_input(char* bytes, size_t size);

// All of `bytes`, then flushed; false when standard output is gone.
bool write_standard_output(std::string_view bytes);

}  // namespace scenario
