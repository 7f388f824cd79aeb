// The scenario authors' command-line tool.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/large_blocks.h"
#include "platform/terminal.h"
#include "tools/check_command.h"
#include "tools/compile_command.h"
#include "tools/diff_command.h"
#include "tools/documents_command.h"
#include "tools/import_command.h"
#include "tools/init_command.h"
#include "tools/compiled_contents_command.h"
#include "tools/lsp_command.h"
#include "tools/plot_command.h"
#include "tools/tool_command.h"

namespace {

using scenario::ToolCommand;

// A call the tool itself cannot make sense of: no command, or words before
// the command that no command takes.
constexpr int kToolCannotRun = 1;

// The status for a call that cannot be carried out: that of the command it
// named, once the words before the command were understood.
int cannot_run_status(const CLI::App& tool, const std::vector<ToolCommand>& commands) {
  if (!tool.remaining().empty()) return kToolCannotRun;
  for (const ToolCommand& command : commands) {
    if (command.subcommand->parsed()) return command.cannot_run_status;
  }
  return kToolCannotRun;
}

int run_tool(const std::vector<std::string>& arguments) {
  std::vector<const char*> argument_texts;
  for (const std::string& argument : arguments) argument_texts.push_back(argument.c_str());

  CLI::App tool{
      "Tools for authors of train-driving scenarios: check a line source and a train source, compile them\n"
      "into the files the simulator loads, exactly as the scenario builder does; start from the builder's\n"
      "own sources; import a real line from OSM or GPS data; inspect, compare and plot what was compiled;\n"
      "serve an editor as a language server."};
  tool.require_subcommand(1);
  tool.set_version_flag("--version", std::string("scenario_tool ") + SCENARIO_VERSION);

  int status = 0;  // set by the command that ran
  const std::vector<ToolCommand> commands = {
      scenario::add_compile_command(tool, status),   scenario::add_check_command(tool, status),
      scenario::add_documents_command(tool, status), scenario::add_init_command(tool, status),
      scenario::add_compiled_contents_command(tool, status),   scenario::add_diff_command(tool, status),
      scenario::add_plot_command(tool, status),      scenario::add_import_command(tool, status),
      scenario::add_lsp_command(tool, status),
  };
  try {
    tool.parse(static_cast<int>(argument_texts.size()), argument_texts.data());
  } catch (const CLI::CallForHelp& e) {
    return tool.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return tool.exit(e);
  } catch (const CLI::ParseError& e) {
    tool.exit(e);
    return cannot_run_status(tool, commands);
  } catch (const std::bad_alloc&) {
    // The machine's limit, not a fault of ours: said as such.
    std::fputs("scenario_tool: out of memory\n", stderr);
    return cannot_run_status(tool, commands);
  } catch (const std::exception& e) {
    // A fault of ours: said, never a crash without a word.
    std::fprintf(stderr, "scenario_tool: internal fault: %s\n", e.what());
    return cannot_run_status(tool, commands);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  scenario::prepare_terminal_output();
  scenario::use_large_blocks_for_the_route();
  try {
    return run_tool(scenario::utf8_arguments(argc, argv));
  } catch (const std::bad_alloc&) {
    // Memory running out before any command was known: the machine's limit, said as such.
    std::fputs("scenario_tool: out of memory\n", stderr);
    return kToolCannotRun;
  } catch (const std::exception& e) {
    // A fault of ours before any command was known.
    std::fprintf(stderr, "scenario_tool: internal fault: %s\n", e.what());
    return kToolCannotRun;
  }
}
