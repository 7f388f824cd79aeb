#pragma once

// `scenario_tool init`: the builder's own line and train sources and crew
// sheet written into a folder as an author's starting point, with the
// commands that write its crew documents and compile it.

#include <string>

#include "tools/tool_command.h"

namespace scenario {

// init's exit statuses; a call it cannot carry out writes nothing either.
inline constexpr int kInitWritten = 0;
inline constexpr int kInitNotWritten = 1;

// The sources' names within the folder.
inline constexpr const char* kInitLineSource = "line.txt";
inline constexpr const char* kInitTrainSource = "train.txt";
inline constexpr const char* kInitCrewSheet = "crew.txt";

struct InitRequest {
  std::string folder;   // UTF-8, as typed; created when missing
  bool force = false;   // replace sources already there
  std::string program;  // the tool as it was started, for the printed command
};

// Writes the three files, or none when one is already there (without force),
// and prints the documents and compile commands on standard output, the
// compile command last; gives kInitWritten, or kInitNotWritten (the message,
// on standard error, says why).
int run_init(const InitRequest& request);

// Adds the subcommand; running it sets `status`.
ToolCommand add_init_command(CLI::App& app, int& status);

}  // namespace scenario
