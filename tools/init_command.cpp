/*
 * Writes the builder's own line source, train source and crew sheet into a folder, then prints the
 * commands that build documents and compiled files from them. run_init renders all three texts
 * first, refuses when any target path is already taken (unless force), creates the folder, and
 * then writes each text through a NativeFileStore. add_init_command binds the command-line options
 * into a shared request, and the subcommand's callback runs run_init with the program name read
 * from the app at that moment. Each printed argument passes through shell_quoted, so pasting the
 * line into the system's shell gives back the same arguments.
 */
#include "tools/init_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "compiler/file_store.h"
#include "platform/native_file_store.h"
#include "source/built_in/crew_data.h"
#include "source/built_in/line_data.h"
#include "source/built_in/scenario.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"
#include "tools/diagnostic_output.h"
#include "tools/utf8_paths.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

// One argument as the system's command interpreter reads it back unchanged.
std::string shell_quoted(std::string_view argument) {
#ifdef _WIN32
  // A non-empty argument with no space, quote or character special to the Windows command
  // interpreter stays bare; an empty one is always quoted so that it still counts as an argument.
  if (!argument.empty() && argument.find_first_of(" \t\"&|<>^%!();,=") == std::string_view::npos) {
    return std::string(argument);
  }
  // Backslashes count only before a quote: there they are doubled, and the quote escaped.
  std::string text = "\"";
  // Counts a run of backslashes not yet written, held back until the next character shows whether
  // a quote follows: a\"b becomes "a\\\"b" (one backslash before a quote gives 2*1+1 = 3).
  size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(2 * backslashes, '\\');
  return text + "\"";
#else
  // On POSIX, only characters no shell treats specially may stay bare; anything else is
  // single-quoted.
  constexpr std::string_view kPlain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@%+=:,./_-";
  if (!argument.empty() && argument.find_first_not_of(kPlain) == std::string_view::npos) return std::string(argument);
  std::string text = "'";
  // A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
  // escaped quote and reopens it: it's becomes 'it'\''s'.
  for (const char c : argument) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
#endif
}

// Quoted arguments joined by single spaces; an empty list gives an empty line.
std::string command_line(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += shell_quoted(argument);
  }
  return line;
}

struct StarterSource {
  std::string path;  // UTF-8
  std::string bytes;
};

}  // namespace

int run_init(const InitRequest& request) {
  // An empty name is refused before it reaches utf8_path.
  if (request.folder.empty()) {
    complain("the folder is empty: name a folder, \".\" for this one");
    return kInitNotWritten;
  }
  // Paths are kept as UTF-8 text, used both in messages and by the file store; every text is
  // rendered before anything is checked or written.
  const fs::path folder = utf8_path(request.folder);
  const std::vector<StarterSource> sources = {
      {utf8_text(folder / kInitLineSource), render_text_file(line_source_lines())},
      {utf8_text(folder / kInitTrainSource), render_text_file(train_source_lines())},
      {utf8_text(folder / kInitCrewSheet), render_text_file(crew_sheet_lines())},
  };

  // All three paths are checked before any is written, so a clash leaves the folder untouched;
  // symlink_status makes a link, even a dangling one, count as already there.
  if (!request.force) {
    for (const StarterSource& source : sources) {
      std::error_code error;
      if (fs::exists(fs::symlink_status(utf8_path(source.path), error))) {
        complain(source.path + " is already there; nothing written: choose another folder, or add --force to replace " +
                 kInitLineSource + ", " + kInitTrainSource + " and " + kInitCrewSheet);
        return kInitNotWritten;
      }
    }
  }
  std::error_code error;
  // create_directories reports no error when the folder already exists, so an existing folder is
  // accepted.
  fs::create_directories(folder, error);
  if (error) {
    complain("cannot create the folder " + request.folder + ": " + error.message());
    return kInitNotWritten;
  }
  // The first FileError stops the writes, and its text becomes the message.
  try {
    NativeFileStore files;
    for (const StarterSource& source : sources) files.replace(source.path, source.bytes);
  } catch (const FileError& e) {
    complain(e.what());
    return kInitNotWritten;
  }

  std::printf("Wrote %s (line source) and %s (train source): the scenario the builder carries, %s with train %s.\n",
              sources[0].path.c_str(), sources[1].path.c_str(), std::string(built_in::kScenarioName).c_str(),
              std::string(built_in::kTrainNumber).c_str());
  // The compile command stays the last line, for whoever runs what init prints.
  std::printf("Wrote %s (crew sheet) beside them: the builder's crew documents come from the three. Write them with:\n",
              sources[2].path.c_str());
  // The documents command takes --crew as well as the same name and train number as the compile
  // command; --out is the folder as typed.
  std::printf("  %s\n",
              command_line({request.program, "documents", "--line", sources[0].path, "--train", sources[1].path,
                            "--crew", sources[2].path, "--name", std::string(built_in::kScenarioName), "--train-number",
                            std::string(built_in::kTrainNumber), "--out", request.folder})
                  .c_str());
  std::printf("Keep them Windows-1252 text with CR LF line ends as you edit them. Compile them with:\n");
  std::printf("  %s\n", command_line({request.program, "compile", "--line", sources[0].path, "--train", sources[1].path,
                                      "--name", std::string(built_in::kScenarioName), "--train-number",
                                      std::string(built_in::kTrainNumber), "--out", request.folder})
                            .c_str());
  return kInitWritten;
}

ToolCommand add_init_command(CLI::App& app, int& status) {
  // Shared so that the callback, run after parsing, still holds the object the options write into
  // once this function has returned.
  auto request = std::make_shared<InitRequest>();
  CLI::App* init = app.add_subcommand("init", "write the builder's own line and train sources as a starting point");
  init->footer(
      "Writes line.txt (the line source), train.txt (the train source) and crew.txt (the crew sheet) into DIR,\n"
      "which is created when missing: the scenario the builder carries, as Windows-1252 text with CR LF line\n"
      "ends. Then prints the documents command that writes exactly the builder's crew documents from them, and\n"
      "the compile command that builds exactly the builder's compiled files. Files already in DIR are left\n"
      "alone, and nothing is written, unless --force. Exit status: 0 written; 1 not written.");
  init->add_option("DIR", request->folder, "the folder that receives the two sources and the crew sheet")->required();
  init->add_flag("--force", request->force, "replace line.txt, train.txt and crew.txt when DIR has them already");
  // app and status are captured by reference, so both must outlive the parse that runs this
  // callback.
  init->callback([request, &app, &status] {
    request->program = app.get_name();
    status = run_init(*request);
  });
  return {init, kInitNotWritten};
}

}  // namespace scenario
