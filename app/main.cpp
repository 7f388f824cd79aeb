#include "app/build_driver.h"
#include "platform/large_blocks.h"
#include "platform/platform_factory.h"

// No prepare_terminal_output() here: on Windows the builder is a desktop
// program without a console, and its standard error, when anything, a file or a pipe.
int main() {
  scenario::use_large_blocks_for_the_route();
  auto platform = scenario::make_platform();
  platform->end_process(scenario::run_build(*platform));
}
