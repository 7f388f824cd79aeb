#include <cstdio>
#include <cstring>

#include "app/build_driver.h"
#include "platform/large_blocks.h"
#include "platform/platform_factory.h"

namespace {

constexpr const char* kHelp =
    "Usage: scenario_builder\n"
    "Builds the train-driving scenario it carries (the line Valdorena C.le to Morlavesa, 43 km, and the\n"
    "train 4721) in the folder that holds the program: writes the line and train sources and the three\n"
    "crew documents there, compiles the sources into the simulator's cell, table and line plan files,\n"
    "deletes the sources and ends. It takes no arguments: copy it into the folder that should receive\n"
    "the files and start it there. With a display it shows the waiting window \"Attendere\".\n"
    "\n"
    "Exit status: 0 a clean build; 2 the compiler recorded a build error (told on standard error with\n"
    "its number, meaning and position); 1 a file could not be written, no cells were built, or after a\n"
    "fatal report (\" Errore n. 1250\" or \"1251\").\n"
    "\n"
    "Options (alone, instead of a build):\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

}  // namespace

// No prepare_terminal_output() here: on Windows the builder is a desktop
// program without a console, and its standard error, when anything, a file or a pipe.
int main(int argc, char** argv) {
  // Asked alone, the two questions every installed program answers; any
  // other command line is ignored, as it always was, and the build runs.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("scenario_builder %s\n", SCENARIO_VERSION);
    return 0;
  }
  scenario::use_large_blocks_for_the_route();
  auto platform = scenario::make_platform();
  platform->end_process(scenario::run_build(*platform));
}
