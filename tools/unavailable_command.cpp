/*
 * Adds a subcommand that accepts any arguments, prints a fixed message and sets a fixed status.
 */
#include "tools/unavailable_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace scenario {

ToolCommand add_unavailable_command(CLI::App& app, int& status, const UnavailableCommand& command) {
  CLI::App* subcommand = app.add_subcommand(command.name, command.description);
  subcommand->footer(command.footer);
  // Extras are accepted, so every call gets the same answer.
  subcommand->allow_extras();
  subcommand->callback([&status, command] {
    std::fprintf(stderr, "%s\n", command.message);
    status = command.status;
  });
  return {subcommand, command.status};
}

}  // namespace scenario
