/*
 * Turns command-line paths into the compiled files of one scenario and loads them.
 * find_compiled_files sends each path to a slot by its file-name suffix, expands a folder through
 * add_folder, and refuses a second file for any slot. load_compiled_scenario then reads each found
 * file with a size cap for its kind, decodes them together with decode_scenario, and maps a decode
 * error back to the path of the file it names. Every failure surfaces as an UnreadableScenario
 * whose message names the path.
 */
#include "tools/compiled_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "compiler/file_store.h"
#include "platform/native_file_store.h"
#include "tools/utf8_paths.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPlanSuffix = "_linea.dat";

enum class NameKind { cells, table, line_plan, other };

NameKind kind_by_name(const fs::path& path) {
  const std::string name = utf8_text(path.filename());
  // The plan suffix must be tested before ".dat": "x_linea.dat" would otherwise be taken for a
  // cell file.
  if (name.ends_with(kPlanSuffix)) return NameKind::line_plan;
  if (name.ends_with(".sim")) return NameKind::table;
  if (name.ends_with(".dat")) return NameKind::cells;
  return NameKind::other;
}

// The largest file a compile can write of each kind: a larger one is refused
// before it is read.
size_t largest_file(CompiledFile file) {
  switch (file) {
    case CompiledFile::cells:
      // The cell cap is kMaxCellCount cells of kCellBytes each.
      return static_cast<size_t>(kMaxCellCount) * kCellBytes;
    case CompiledFile::table:
      // Every one of the kTableRecords records is allowed kEmptyRecordBytes plus UINT16_MAX bytes.
      return kTableRecords * (kEmptyRecordBytes + UINT16_MAX);
    case CompiledFile::line_plan:
      // Room for two entries for each metre from 0 to kMaxLastPlanMetre, each the size of a
      // uint16_t plus a double.
      return 2 * (static_cast<size_t>(kMaxLastPlanMetre) + 1) * (sizeof(uint16_t) + sizeof(double));
  }
  return 0;
}

void take(std::optional<std::string>& slot, const fs::path& path, CompiledFile file) {
  // A slot already filled is an error naming both files, so a folder and a file of the same kind
  // given together also fail.
  if (slot) {
    throw UnreadableScenario("two " + std::string(compiled_file_name(file)) + "s: " + *slot + " and " +
                             utf8_text(path) + "; name the files of one scenario");
  }
  slot = utf8_text(path);
}

void add_file(CompiledPaths& paths, const fs::path& path) {
  switch (kind_by_name(path)) {
    case NameKind::cells:
      return take(paths.cells, path, CompiledFile::cells);
    case NameKind::table:
      return take(paths.table, path, CompiledFile::table);
    case NameKind::line_plan:
      return take(paths.line_plan, path, CompiledFile::line_plan);
    case NameKind::other:
      throw UnreadableScenario(utf8_text(path) +
                               ": not the name of a compiled file (<name>_<train>.dat, <name>_<train>.sim or "
                               "<name>_linea.dat)");
  }
}

// A folder's scenario: its table file names the cell file (<name>_<train>.sim
// and .dat) and, by the longest matching scenario name, the plan.
void add_folder(CompiledPaths& paths, const fs::path& folder) {
  std::vector<fs::path> tables, cells, plans;
  // Only a failure to list the folder is one: an entry that cannot be looked
  // at (a link to nothing, an editor's lock) is simply not a compiled file.
  std::error_code error;
  // increment(error) is used instead of ++ so a listing failure sets error rather than throwing,
  // and the loop stops at the first one.
  for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::error_code not_a_file;
    if (!entry.is_regular_file(not_a_file)) continue;
    switch (kind_by_name(entry.path())) {
      case NameKind::table:
        tables.push_back(entry.path());
        break;
      case NameKind::cells:
        cells.push_back(entry.path());
        break;
      case NameKind::line_plan:
        plans.push_back(entry.path());
        break;
      case NameKind::other:
        break;
    }
  }
  if (error) throw UnreadableScenario("cannot list " + utf8_text(folder) + ": " + error.message());
  // Sorting makes the two names quoted in the error message the same on every run.
  std::sort(tables.begin(), tables.end());
  if (tables.size() > 1) {
    throw UnreadableScenario(utf8_text(folder) + " holds " + std::to_string(tables.size()) + " compiled scenarios (" +
                             utf8_text(tables[0].filename()) + ", " + utf8_text(tables[1].filename()) +
                             "...): name the files of one");
  }
  // Without a table file, files are taken only when nothing is ambiguous: at most one cell file
  // and at most one plan.
  if (tables.empty()) {
    if (cells.size() + plans.size() == 0) throw UnreadableScenario(utf8_text(folder) + " holds no compiled files");
    if (cells.size() > 1 || plans.size() > 1) {
      throw UnreadableScenario(utf8_text(folder) + " holds no table file (.sim) to tell which files belong together");
    }
    if (!cells.empty()) add_file(paths, cells.front());
    if (!plans.empty()) add_file(paths, plans.front());
    return;
  }
  const fs::path& table = tables.front();
  add_file(paths, table);
  // For table "Valley_R1.sim" the stem is "Valley_R1", and the cell file looked for is
  // "Valley_R1.dat"; a missing one is simply skipped.
  const std::string stem = utf8_text(table.stem());
  const fs::path cell_file = folder / utf8_path(stem + ".dat");
  // The kind check keeps a stem ending in "_linea" from taking a plan file as the cell file.
  if (fs::is_regular_file(cell_file, error) && kind_by_name(cell_file) == NameKind::cells) add_file(paths, cell_file);
  std::optional<fs::path> plan;
  size_t matched = 0;
  // The plan whose scenario name plus "_" starts the stem wins, the longest such name first: for
  // stem "a_b_T1", both "a_linea.dat" and "a_b_linea.dat" match, and "a_b" is chosen.
  for (const fs::path& candidate : plans) {
    const std::string name = utf8_text(candidate.filename());
    const std::string scenario_name = name.substr(0, name.size() - kPlanSuffix.size());
    if (stem.starts_with(scenario_name + "_") && scenario_name.size() >= matched) {
      plan = candidate;
      matched = scenario_name.size();
    }
  }
  if (plan) add_file(paths, *plan);
}

// Reads at most the cap for the file's kind; an oversized file is reported with its size and the
// cap, and any other file error keeps its own message.
std::string read_checked(const std::string& path, CompiledFile file) {
  try {
    NativeFileStore files;
    return files.read(path, largest_file(file));
  } catch (const FileTooLarge& e) {
    throw UnreadableScenario(path + ": " + std::string(compiled_file_name(file)) + " of " + std::to_string(e.size()) +
                             " bytes, larger than any compile writes (" + std::to_string(e.largest()) +
                             " bytes at most)");
  } catch (const FileError& e) {
    throw UnreadableScenario(e.what());
  }
}

}  // namespace

CompiledPaths find_compiled_files(const std::vector<std::string>& paths) {
  CompiledPaths found;
  // Paths are handled in order, and files and folders may be mixed, but the first duplicate of a
  // kind stops the search.
  for (const std::string& path : paths) {
    std::error_code error;
    const fs::file_status status = fs::status(utf8_path(path), error);
    // A status failure and a path that does not exist are both reported as "no such file or
    // folder".
    if (error || !fs::exists(status)) throw UnreadableScenario(path + ": no such file or folder");
    if (fs::is_directory(status)) {
      add_folder(found, utf8_path(path));
    } else {
      add_file(found, utf8_path(path));
    }
  }
  return found;
}

LoadedScenario load_compiled_scenario(const std::vector<std::string>& paths) {
  LoadedScenario loaded;
  loaded.paths = find_compiled_files(paths);
  std::optional<std::string> cells, table, plan;
  // Files are read in the order cells, table, plan, and the first failure stops loading before any
  // decoding.
  if (loaded.paths.cells) cells = read_checked(*loaded.paths.cells, CompiledFile::cells);
  if (loaded.paths.table) table = read_checked(*loaded.paths.table, CompiledFile::table);
  if (loaded.paths.line_plan) plan = read_checked(*loaded.paths.line_plan, CompiledFile::line_plan);

  CompiledBytes bytes;
  if (cells) {
    bytes.cells = *cells;
    loaded.cell_bytes = cells->size();
  }
  if (table) {
    bytes.table = *table;
    loaded.table_bytes = table->size();
  }
  if (plan) {
    bytes.line_plan = *plan;
    loaded.line_plan_bytes = plan->size();
  }
  Decoded<DecodedScenario> decoded = decode_scenario(bytes);
  if (!decoded) {
    const DecodeError& error = decoded.error();
    // The decode error names a CompiledFile, which is mapped back to its path; "?" stands in when
    // no file of that kind was found.
    const std::optional<std::string>& path = error.file == CompiledFile::cells   ? loaded.paths.cells
                                             : error.file == CompiledFile::table ? loaded.paths.table
                                                                                 : loaded.paths.line_plan;
    throw UnreadableScenario(path.value_or("?") + ": " + error.message());
  }
  loaded.scenario = std::move(decoded.value());
  return loaded;
}

}  // namespace scenario
