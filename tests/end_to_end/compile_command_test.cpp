// The authors' compile command against the builder it must match byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "compiler/compile.h"
#include "compiler/scenario_files.h"
#include "platform/native_file_store.h"

#include "source/built_in/line_data.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"
#include "support/builder_runs.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

struct AuthorFiles {
  fs::path line;
  fs::path train;
};

// Writes the line and train sources into folder under fixed names that contain spaces. A second
// call in the same folder overwrites the first pair, which is how the exit-status test reuses one
// folder for three sets of sources.
AuthorFiles write_sources(const testing::TempFolder& folder, const std::string& line, const std::string& train) {
  AuthorFiles files{folder.path() / "my line.txt", folder.path() / "my train.txt"};
  testing::write_file(files.line, line);
  testing::write_file(files.train, train);
  return files;
}

// Runs the tool's compile command from the test's current working folder and returns its status
// and texts. The required options come first and any extra flags follow --out. out is passed as
// given, so an empty path reaches the tool as an empty argument.
testing::ProgramRun compile(const AuthorFiles& files, const std::string& name, const std::string& number,
                            const fs::path& out, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"compile",   "--line", files.line.string(), "--train", files.train.string(),
                                   "--name",    name,     "--train-number",    number,    "--out",
                                   out.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return testing::run_program(SCENARIO_TOOL_PATH, args, fs::current_path().string());
}

TEST(CompileCommand, BuiltInSourcesGiveTheBuildersBytes) {
  const testing::BuildOutcome builder = testing::build_in_empty_folder(SCENARIO_BUILDER_PATH, testing::kWithoutDesktop);
  ASSERT_EQ(builder.status, 0) << builder.standard_error;

  testing::TempFolder author;
  const std::string line = render_text_file(line_source_lines());
  const std::string train = render_text_file(train_source_lines());
  const AuthorFiles files = write_sources(author, line, train);
  const fs::path out = author.path() / "out";

  // The name and train number give the file names: name_number for the .dat and the .sim, and
  // name_linea.dat for the plan.
  const auto run = compile(files, "ValdorenaC_Morlavesa", "4721", out);
  EXPECT_EQ(run.status, 0) << run.error_text;
  for (const char* name :
       {"ValdorenaC_Morlavesa_4721.dat", "ValdorenaC_Morlavesa_4721.sim", "ValdorenaC_Morlavesa_linea.dat"}) {
    EXPECT_EQ(testing::read_file(out / name), builder.files.at(name)) << name;
  }
  // The author's own files are untouched.
  EXPECT_EQ(testing::read_file(files.line), line);
  EXPECT_EQ(testing::read_file(files.train), train);
}

// A line source holding only a 1000 m route length, with CRLF line ends like the rendered built-in
// sources.
const char* const kShortLine = "[generale]\r\nlunghezza percorso, 1000\r\n[fine]\r\n";

TEST(CompileCommand, NamesAreStoredAsWindows1252AndKeptAsTypedInFileNames) {
  testing::TempFolder author;
  const AuthorFiles files = write_sources(author, kShortLine, "[generale]\r\n[fine]\r\n");
  const fs::path out = author.path() / "out";

  // With --no-plan only the .dat and the .sim are written, and the accented name and the number
  // with a space appear unchanged in the file names.
  const auto run = compile(files, "Città", "R 12", out, {"--no-plan"});
  EXPECT_EQ(run.status, 0) << run.error_text;
  EXPECT_FALSE(fs::exists(out / "Città_linea.dat"));
  EXPECT_EQ(fs::file_size(out / "Città_R 12.dat"), 15u * 161u);
  const std::string table = testing::read_file(out / "Città_R 12.sim");
  // The table holds the name as its five Windows-1252 bytes, with à as 0xE0, after the bytes 05
  // 00. The literal is split so that the zero escape does not take in the hex digit C that
  // follows, and the length 7 is given because the text holds a zero byte.
  EXPECT_NE(table.find(std::string("\x05\x00"
                                   "Citt\xE0",
                                   7)),
            std::string::npos);

  // Ł has no Windows-1252 byte, so the name is refused with status 1 and a message that names the
  // encoding.
  const auto refused = compile(files, "Łódź", "1", out);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.error_text.find("Windows-1252"), std::string::npos) << refused.error_text;

  // A name that would climb out of the output folder is refused with status 1 as well.
  const auto escaping = compile(files, "../elsewhere", "1", out);
  EXPECT_EQ(escaping.status, 1);
}

TEST(CompileCommand, ExitStatusTellsBuildErrorsAndFatalReports) {
  testing::TempFolder author;
  const fs::path out = author.path() / "out";

  // A gradient far beyond the route: error 15, and nothing written.
  const AuthorFiles beyond =
      write_sources(author, "[generale]\r\nlunghezza percorso, 1000\r\n[pendenze]\r\npendenza, 9000, 5\r\n[fine]\r\n",
                    "[generale]\r\n[fine]\r\n");
  const auto late = compile(beyond, "S", "1", out);
  EXPECT_EQ(late.status, 2);
  const std::string line_path = beyond.line.string();
  EXPECT_EQ(late.error_text.substr(0, late.error_text.find('\n')),
            line_path +
                ":4:1: error 15: a record position beyond the cell array: the pendenza at 9000 m lies past "
                "7900 m, the last position a record can take on this 1000 m route; the records after it are "
                "not read, and the train source only up to its first signal or slowdown");
  EXPECT_FALSE(fs::exists(out / "S_1.dat"));

  // A board text longer than a table record holds: a read failure, recorded.
  const AuthorFiles long_text =
      write_sources(author,
                    "[generale]\r\nlunghezza percorso, 1000\r\n[indicazioni]\r\ncartello_indicatore, 350, " +
                        std::string(70000, 'x') + "\r\n[fine]\r\n",
                    "[generale]\r\n[fine]\r\n");
  // The long text starts at column 27: cartello_indicatore is 19 characters, and the comma and
  // space, 350, and another comma and space bring it to 26. The whole message, newline included,
  // is looked for anywhere in the error text.
  const auto refused = compile(long_text, "L", "1", out);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.error_text.find(long_text.line.string() +
                                    ":4:27: error 25: run-time failure while reading a source file: a text of 70000 "
                                    "characters, more than the 65535 a table record holds\n"),
            std::string::npos)
      << refused.error_text;

  // A code point in cell 1 takes a slot the compiler stamps.
  const AuthorFiles stamped =
      write_sources(author, kShortLine, "[generale]\r\n[codici]\r\nabbattimento, 50, 40\r\n[fine]\r\n");
  // The abbattimento code at 50 m lands in cell 1, so the compiler stops with a fatal report and
  // exit status 1, and neither the .dat nor the .sim is written.
  const auto fatal = compile(stamped, "T", "1", out);
  EXPECT_EQ(fatal.status, 1);
  EXPECT_NE(fatal.error_text.find(" Errore n. 1250"), std::string::npos) << fatal.error_text;
  EXPECT_FALSE(fs::exists(out / "T_1.dat"));
  EXPECT_FALSE(fs::exists(out / "T_1.sim"));
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

// The builder's own compile of sources in a folder: the files it writes.
std::map<std::string, std::string> builders_compile_of(const std::string& line, const std::string& train,
                                                  const Identity& identity) {
  // Compiles in-process with compile_scenario into a fresh folder, with the sources under the
  // names the identity gives them and the plan included. It returns only those of the three output
  // names that exist, keyed by name, so it can be compared with compiled_files_in of a folder that
  // holds just those files.
  testing::TempFolder folder;
  const ScenarioFolder scenario{folder.path().string(), '/'};
  testing::write_file(folder.path() / line_source_name(identity), line);
  testing::write_file(folder.path() / train_source_name(identity), train);
  NativeFileStore files;
  compile_scenario(files, scenario, identity, /*with_plan=*/true);
  std::map<std::string, std::string> written;
  for (const std::string& name : {line_plan_file_name(identity), table_file_name(identity), cell_file_name(identity)}) {
    if (fs::exists(folder.path() / name)) written[name] = testing::read_file(folder.path() / name);
  }
  return written;
}

// Reads every entry of folder into a map from file name to bytes. A missing folder gives an empty
// map, so equality checks still work after a run that created nothing.
std::map<std::string, std::string> compiled_files_in(const fs::path& folder) {
  std::map<std::string, std::string> found;
  if (!fs::exists(folder)) return found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    found[entry.path().filename().string()] = testing::read_file(entry.path());
  }
  return found;
}

TEST(CompileCommand, AfterABuildErrorNothingIsWrittenUnlessAskedAndThenTheBuildersBytes) {
  testing::TempFolder author;
  const fs::path out = author.path() / "out";
  const std::string line = render_text_file(line_source_lines());
  const std::string train = render_text_file(train_source_lines());
  // A clean compile first fills out with three files, and a later refused run must leave them as
  // they are.
  const auto clean = compile(write_sources(author, line, train), "ValdorenaC_Morlavesa", "4721", out);
  ASSERT_EQ(clean.status, 0) << clean.error_text;
  const std::map<std::string, std::string> before = compiled_files_in(out);
  ASSERT_EQ(before.size(), 3U);

  // A signal on the first station's stop point (cell 5): error 16, and every later record missing.
  const std::string signal = "segnale,     950,";
  std::string broken = train;
  // Moves the first signal at 950 m to 200 m. If that text were absent, find would return npos and
  // replace would throw.
  broken.replace(broken.find(signal), signal.size(), "segnale,     200,");
  const AuthorFiles files = write_sources(author, line, broken);
  const std::string kept = "build error 16 (signal cell not free, at 200 m)";

  const auto refused = compile(files, "ValdorenaC_Morlavesa", "4721", out);
  EXPECT_EQ(refused.status, 2);
  // Takes the last line of the text. The search starts at size minus 2 to step past the trailing
  // newline: for the four characters a, newline, b, newline it starts at index 2, finds the
  // newline at 1 and keeps b with its newline.
  const std::string last_line = refused.error_text.substr(refused.error_text.rfind('\n', refused.error_text.size() - 2) + 1);
  EXPECT_EQ(last_line, "scenario_tool: not written: the compiled files would keep " + kept + "; files already in " +
                           out.string() +
                           " stay as they were; --write-on-error writes them as the builder does (1 error, no "
                           "warnings)\n");
  EXPECT_EQ(compiled_files_in(out), before);

  // With --write-on-error the status stays 2, but all three files are written. They must equal the
  // in-process compile of the same broken sources and differ from the clean run.
  const auto written = compile(files, "ValdorenaC_Morlavesa", "4721", out, {"--write-on-error"});
  EXPECT_EQ(written.status, 2);
  EXPECT_NE(written.error_text.find("\nscenario_tool: compiled with " + kept + ": 3 files written to " +
                                    out.string() + ", keeping it as the builder's would (1 error, no warnings)\n"),
            std::string::npos)
      << written.error_text;
  const std::map<std::string, std::string> builder =
      builders_compile_of(line, broken, ascii_identity("ValdorenaC_Morlavesa", "4721"));
  ASSERT_EQ(builder.size(), 3U);
  EXPECT_TRUE(compiled_files_in(out) == builder);
  EXPECT_FALSE(compiled_files_in(out) == before);

  // Nothing written means no output folder made either.
  const auto elsewhere = compile(files, "ValdorenaC_Morlavesa", "4721", author.path() / "new");
  EXPECT_EQ(elsewhere.status, 2);
  EXPECT_FALSE(fs::exists(author.path() / "new"));
}

TEST(CompileCommand, RefusesOutputsThatWouldReplaceTheAuthorsSourcesOrLandNowhere) {
  testing::TempFolder author;
  // The author keeps the line source under the very name the compiled plan would take.
  const fs::path line = author.path() / "V_linea.dat";
  const fs::path train = author.path() / "train.txt";
  const std::string line_text = "[generale]\r\nlunghezza percorso, 1000\r\n[fine]\r\n";
  testing::write_file(line, line_text);
  testing::write_file(train, "[generale]\r\n[fine]\r\n");
  const AuthorFiles files{line, train};

  // The name V with the plan would give V_linea.dat, which is the line source's own path. The
  // refusal exits 1, leaves the source's bytes as they were and writes no V_1.dat.
  const auto clash = compile(files, "V", "1", author.path());
  EXPECT_EQ(clash.status, 1);
  EXPECT_NE(clash.error_text.find("V_linea.dat is one of your source files"), std::string::npos) << clash.error_text;
  EXPECT_EQ(testing::read_file(line), line_text);
  EXPECT_FALSE(fs::exists(author.path() / "V_1.dat"));

  // Without the plan the two files do not meet.
  EXPECT_EQ(compile(files, "V", "1", author.path(), {"--no-plan"}).status, 0);
  EXPECT_EQ(testing::read_file(line), line_text);

  // An empty output path is refused with status 1 and a message about the output folder.
  const auto nowhere = compile(files, "V", "1", "");
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.error_text.find("output folder"), std::string::npos) << nowhere.error_text;
}

}  // namespace
}  // namespace scenario
