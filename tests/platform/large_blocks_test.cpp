#include "platform/large_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "compiler/route_plan.h"

namespace scenario {
namespace {

// Blocks around the size where they start to be mapped apart: each is whole
// and usable, blocks never overlap, and giving them back in any order leaves
// the others intact.
TEST(LargeBlocks, EveryBlockIsWholeAndApartFromTheOthers) {
  std::pmr::memory_resource* blocks = large_block_resource();
  const std::vector<std::size_t> sizes = {1, kLargeBlockBytes - 1, kLargeBlockBytes, kLargeBlockBytes + 1,
                                          (std::size_t{20} << 20) + 12345};
  std::vector<char*> taken;
  for (size_t i = 0; i < sizes.size(); ++i) {
    auto* block = static_cast<char*>(blocks->allocate(sizes[i], alignof(std::max_align_t)));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << sizes[i];
    std::memset(block, static_cast<int>(i + 1), sizes[i]);
    taken.push_back(block);
  }
  for (size_t i = 0; i < sizes.size(); i += 2) blocks->deallocate(taken[i], sizes[i], alignof(std::max_align_t));
  for (size_t i = 1; i < sizes.size(); i += 2) {
    EXPECT_EQ(taken[i][0], static_cast<char>(i + 1)) << sizes[i];
    EXPECT_EQ(taken[i][sizes[i] - 1], static_cast<char>(i + 1)) << sizes[i];
    blocks->deallocate(taken[i], sizes[i], alignof(std::max_align_t));
  }
}

// A long route's plan taken from large blocks is the plan taken from the heap.
TEST(LargeBlocks, ALongPlanIsTheSameFromEitherResource) {
  const auto plan_bytes = [] {
    RoutePlan plan(1'000'000);
    plan.add_whole_metre(0, 0);
    plan.add_whole_metre(1, 0);
    for (int32_t metre = 2; metre < 900'000; ++metre) plan.add_metre(metre * 0.5, -metre * 0.25);
    plan.finish();
    return std::string(plan.file_bytes());
  };
  const std::string from_heap = plan_bytes();
  std::pmr::memory_resource* const before = std::pmr::set_default_resource(large_block_resource());
  const std::string from_blocks = plan_bytes();
  std::pmr::set_default_resource(before);
  EXPECT_EQ(from_heap.size(), from_blocks.size());
  EXPECT_TRUE(from_heap == from_blocks);
}

}  // namespace
}  // namespace scenario
