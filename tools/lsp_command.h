#pragma once

// `scenario_tool lsp`: the language server an editor starts, speaking the
// Language Server Protocol on standard input and output.

#include "tools/tool_command.h"

namespace scenario {

// lsp's exit statuses: 0 after shutdown and exit; 1 after exit without
// shutdown, or when the input ends before shutdown, or the call cannot be carried out.
inline constexpr int kServerShutDown = 0;
inline constexpr int kServerEndedUnasked = 1;

// Serves until exit or the end of standard input; gives the exit status.
int run_language_server();

// Adds the subcommand; running it sets `status`.
ToolCommand add_lsp_command(CLI::App& app, int& status);

}  // namespace scenario
