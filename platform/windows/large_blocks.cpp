#include "platform/large_blocks.h"

namespace scenario {

// Large pages on Windows need a privilege a user's account does not hold:
// every block comes from operator new.
std::pmr::memory_resource* large_block_resource() { return std::pmr::new_delete_resource(); }

void use_large_blocks_for_the_route() { std::pmr::set_default_resource(large_block_resource()); }

}  // namespace scenario
