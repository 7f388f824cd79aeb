#pragma once

// A command this build of scenario_tool has no libraries for (the Windows
// tool: Debian has no MinGW-w64 builds of them). The command is there, so that
// the author learns why it does nothing rather than that the tool does not know
// the word; whatever the author adds is taken in, so the answer is always the same.

#include "tools/tool_command.h"

namespace scenario {

struct UnavailableCommand {
  const char* name;
  const char* description;  // the line the tool's help gives the command
  const char* footer;       // the command's own help
  const char* message;      // what a call prints on standard error, without its line end
  int status;               // what a call ends with
};

ToolCommand add_unavailable_command(CLI::App& app, int& status, const UnavailableCommand& command);

}  // namespace scenario
