#include "platform/large_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <string>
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

// Hands every call on to the large blocks, noting the largest block taken.
class CountingResource : public std::pmr::memory_resource {
 public:
  std::size_t largest_block() const { return largest_block_; }

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    largest_block_ = std::max(largest_block_, bytes);
    return large_block_resource()->allocate(bytes, alignment);
  }
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
    large_block_resource()->deallocate(block, bytes, alignment);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  std::size_t largest_block_ = 0;
};

// The default memory resource for as long as it lives; the one before after.
class DefaultResource {
 public:
  explicit DefaultResource(std::pmr::memory_resource* resource) : before_(std::pmr::set_default_resource(resource)) {}
  ~DefaultResource() { std::pmr::set_default_resource(before_); }
  DefaultResource(const DefaultResource&) = delete;
  DefaultResource& operator=(const DefaultResource&) = delete;

 private:
  std::pmr::memory_resource* before_;
};

// A long route's plan as its file.
std::string long_plan_file() {
  RoutePlan plan(1'000'000);
  plan.add_whole_metre(0, 0);
  plan.add_whole_metre(1, 0);
  for (int32_t metre = 2; metre < 900'000; ++metre) plan.add_metre(metre * 0.5, -metre * 0.25);
  plan.finish();
  return std::string(plan.file_bytes());
}

// A long route's plan takes its bytes from the default resource, whole in one
// block, and is the same plan as one taken from the heap.
TEST(LargeBlocks, ALongPlanTakesItsBytesFromTheDefaultResource) {
  std::string from_heap;
  {
    const DefaultResource heap(std::pmr::new_delete_resource());
    from_heap = long_plan_file();
  }
  CountingResource counting;
  std::string from_blocks;
  {
    const DefaultResource blocks(&counting);
    from_blocks = long_plan_file();
  }
  ASSERT_GT(from_blocks.size(), kLargeBlockBytes);
  EXPECT_GE(counting.largest_block(), from_blocks.size());
  EXPECT_EQ(from_heap.size(), from_blocks.size());
  EXPECT_TRUE(from_heap == from_blocks);
}

}  // namespace
}  // namespace scenario
