#pragma once

// What each command of scenario_tool gives the tool when it is added: its
// subcommand, and the status the tool ends with when a call of that command
// cannot be carried out at all (an option it does not take, a missing
// argument, memory running out or a fault of ours). Every command keeps its
// exit statuses in its own header; the tool knows none of them.

namespace CLI {
class App;
}

namespace scenario {

struct ToolCommand {
  CLI::App* subcommand;
  int cannot_run_status;
};

}  // namespace scenario
