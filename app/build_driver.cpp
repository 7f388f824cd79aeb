#include "app/build_driver.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "crew/crew_facts.h"
#include "compiler/build_errors.h"
#include "compiler/compile.h"
#include "documents/crew_documents.h"
#include "documents/crew_sheet.h"
#include "source/built_in/crew_data.h"
#include "source/built_in/line_data.h"
#include "source/built_in/scenario.h"
#include "source/built_in/train_data.h"
#include "source/text_writer.h"

namespace scenario {

void report_fatal_error(Platform& platform, const std::string& number) {
  const int pressed = platform.show_fatal_report(" Errore n. " + number);
  static_cast<void>(pressed);  // nothing reads the button code
  platform.end_process(1);
  std::abort();  // a backend whose end_process returned would carry on past a fatal report
}

namespace {

// A run that cannot go on says why where its user will see it: on the
// terminal, and in a box on a desktop, where there may be no terminal.
int stop_run(Platform& platform, const std::string& why) {
  platform.show_fatal_report(why);
  return 1;
}

struct Text {
  std::string name;
  std::string bytes;
};

std::vector<NewFile> in_folder(const ScenarioFolder& folder, const std::vector<Text>& texts) {
  std::vector<NewFile> new_files;
  for (const Text& text : texts) new_files.push_back({folder.path(text.name), text.bytes});
  return new_files;
}

// The crew documents come from the code that writes any author's: the
// sources read as the compile reads them, and the built-in crew sheet. Any
// word they have for the author is a fault of ours in the built-in scenario.
std::vector<Text> crew_document_texts(const Identity& identity, const std::string& line_text,
                                      const std::string& train_text) {
  const Compilation compilation =
      compile_sources(SourceTexts{{line_text, {}}, {train_text, {}}}, identity, /*with_plan=*/false);
  const CrewSheetReading sheet = read_crew_sheet(render_text_file(crew_sheet_lines()));
  const CrewDocuments documents = write_crew_documents(crew_facts(compilation, identity), sheet.sheet);
  if (compilation.error.is_set())
    throw std::logic_error("the built-in sources: " + describe_build_error(compilation.error));
  for (const DocumentNotices* notices : {&sheet.notices, &documents.notices}) {
    if (!notices->empty()) throw std::logic_error("the built-in crew documents: " + notices->front().message);
  }
  return {{notes_name(identity), render_text_file(documents.notes)},
          {slowdown_order_name(identity), render_text_file(documents.slowdown_order)},
          {train_card_name(identity), render_text_file(documents.train_card)}};
}

}  // namespace

int run_build(Platform& platform) {
  const Identity identity = ascii_identity(std::string(built_in::kScenarioName), std::string(built_in::kTrainNumber));
  BuildError recorded;
  try {
    const ScenarioFolder folder{platform.start_folder(), platform.path_separator()};
    FileStore& files = platform.files();
    platform.show_waiting_window();
    const auto one_build_at_a_time = platform.hold_start_folder();

    // The two sources, then the crew documents, then the compile: always in
    // this order. Texts that belong together go in together. The sources
    // live only until the compile has read them, so they are never synced;
    // the documents stay, so their folder is synced once for all three.
    const std::string line_text = render_text_file(line_source_lines());
    const std::string train_text = render_text_file(train_source_lines());
    files.replace_working_files(
        in_folder(folder, {{line_source_name(identity), line_text}, {train_source_name(identity), train_text}}));
    files.replace_together(in_folder(folder, crew_document_texts(identity, line_text, train_text)));

    const Compilation compilation = compile_scenario(files, folder, identity, /*with_plan=*/true);
    switch (compilation.status) {
      case CompileStatus::fatal_report:
        report_fatal_error(platform, std::to_string(number_of(compilation.fatal)));
      case CompileStatus::no_cells:
        return stop_run(platform, "no compiled file written: no cells were built (" +
                                      describe_build_error(compilation.error) + ")");
      case CompileStatus::compiled:
        break;
    }
    recorded = compilation.error;
  } catch (const FileError& e) {
    return stop_run(platform, e.what());
  } catch (const std::bad_alloc&) {
    // Memory running out while the files are encoded is the machine's limit,
    // not a fault of ours: said like a file that could not be written.
    return stop_run(platform, "out of memory");
  } catch (const std::exception& e) {
    // A fault of ours: said, never a crash without a word.
    return stop_run(platform, std::string("internal fault: ") + e.what());
  }
  if (recorded.is_set()) {
    std::fprintf(stderr, "%s\n", describe_build_error(recorded).c_str());
    return 2;
  }
  return 0;
}

}  // namespace scenario
