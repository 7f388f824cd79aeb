#include "tools/lsp_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "compiler/source_reading.h"
#include "platform/native_file_store.h"
#include "platform/standard_streams.h"
#include "tools/lsp/language_server.h"
#include "tools/lsp/message_stream.h"
#include "tools/utf8_paths.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// The folders on disk, for the source of a pair that is not open in the editor.
class DiskFolders final : public SourceFolders {
 public:
  std::vector<std::string> names_in(const std::string& folder) override {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(utf8_path(folder), error), end; !error && entry != end; entry.increment(error)) {
      if (entry->is_regular_file(error)) names.push_back(utf8_text(entry->path().filename()));
    }
    return names;
  }

  // A source that cannot be read (or is no plain file, or larger than any source) is as if it were not there.
  std::optional<std::string> read(const std::string& path) override {
    try {
      return files_.read(path, kLargestSourceBytes);
    } catch (const FileError&) {
      return std::nullopt;
    }
  }

 private:
  NativeFileStore files_;
};

}  // namespace

int run_language_server() {
  use_binary_standard_streams();
  DiskFolders folders;
  LanguageServer server(folders);
  MessageReader reader(read_standard_input);
  const auto send = [](const std::vector<std::string>& bodies) {
    for (const std::string& body : bodies) {
      if (!write_standard_output(framed(body))) return false;
    }
    return true;
  };
  while (const std::optional<ReadMessage> message = reader.next()) {
    const std::vector<std::string> answers =
        message->fault.empty() ? server.handle(message->body) : server.unreadable(message->fault);
    // An editor that has gone away reads nothing more.
    if (!send(answers)) return kServerEndedUnasked;
    if (server.exited()) break;
  }
  return server.exit_status() == 0 ? kServerShutDown : kServerEndedUnasked;
}

ToolCommand add_lsp_command(CLI::App& app, int& status) {
  CLI::App* lsp = app.add_subcommand("lsp", "serve an editor: diagnostics, hover, completion and fixes as you type");
  lsp->footer(
      "Speak the Language Server Protocol on standard input and output, for an editor that starts the tool\n"
      "(the VS Code extension in editors/vscode, Neovim, Helix...). Open line and train sources are checked\n"
      "as the compile checks them, on the editor's text at every change: a line source together with the\n"
      "train source of its folder (open, or on disk), named line.txt and train.txt or <name>_linea.txt and\n"
      "<name>_<train>-.txt. Hover explains keywords and values, completion offers keywords and section\n"
      "headers, code actions apply the fix-its, and the outline lists sections and records.\n"
      "Exit status: 0 after the editor's shutdown and exit; 1 when it ended without shutdown.");
  // Some clients name the transport; standard input and output is the only one.
  auto stdio = std::make_shared<bool>(false);
  lsp->add_flag("--stdio", *stdio, "speak on standard input and output (the only way it speaks)");
  lsp->callback([&status] { status = run_language_server(); });
  return {lsp, kServerEndedUnasked};
}

}  // namespace scenario
