#pragma once

// Memory for the route's large buffers. A 1,000,000 m line plan is 20 MB:
// taken in 4 KiB pages, a fresh process spends as long faulting them in as it
// spends computing the plan. Blocks this large are mapped on their own and
// offered to the system as huge pages where it takes them.

#include <memory_resource>

namespace scenario {

// Blocks of at least `kLargeBlockBytes` are mapped apart (on Linux at a 2 MiB
// boundary, advised as huge pages); smaller ones, and every block on other
// systems, come from operator new.
std::pmr::memory_resource* large_block_resource();

// Makes large_block_resource() the default memory resource: the one the
// compiled route's buffers are taken from. Called once, first thing in main.
void use_large_blocks_for_the_route();

inline constexpr std::size_t kLargeBlockBytes = std::size_t{4} << 20;

}  // namespace scenario
