// libFuzzer entry point: see fuzz_inputs.h for what one input does.

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <new>
#include <string_view>

#include "fuzz/fuzz_inputs.h"

namespace {

// The route plan is one block of 140 KB (the 7000 m beyond a short route's
// end) to 20 MB, taken and given back by every input that asks for a plan.
// The sanitizer's allocator maps every block that large fresh from the system
// and unmaps it when it comes back, which took half of each run. Here the
// block is kept from one input to the next, poisoned whenever nobody holds
// it and beyond what its holder asked for, so that a step outside the plan
// is still caught as the allocator would catch it.
class KeptPlanBlock : public std::pmr::memory_resource {
 private:
  static constexpr size_t kPlanSized = size_t{64} << 10;  // smaller blocks go to the allocator itself

  void* do_allocate(size_t bytes, size_t alignment) override {
    if (bytes < kPlanSized || held_ != 0 || alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    if (bytes > capacity_) {
      release();
      block_ = static_cast<char*>(::operator new(bytes));
      capacity_ = bytes;
      ASAN_POISON_MEMORY_REGION(block_, capacity_);
    }
    // The rest of the block is poisoned still: only what is given back is poisoned anew.
    ASAN_UNPOISON_MEMORY_REGION(block_, bytes);
    held_ = bytes;
    return block_;
  }

  void do_deallocate(void* at, size_t bytes, size_t alignment) override {
    if (at != block_ || held_ == 0) return std::pmr::new_delete_resource()->deallocate(at, bytes, alignment);
    ASAN_POISON_MEMORY_REGION(block_, held_);
    held_ = 0;
  }

  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  void release() {
    if (block_ == nullptr) return;
    ASAN_UNPOISON_MEMORY_REGION(block_, capacity_);
    ::operator delete(block_);
    block_ = nullptr;
    capacity_ = 0;
  }

  char* block_ = nullptr;
  size_t capacity_ = 0;
  size_t held_ = 0;  // bytes given out; 0 while the block is kept
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static KeptPlanBlock kept;
  std::pmr::set_default_resource(&kept);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  scenario::fuzzing::stop_on(
      scenario::fuzzing::compile_input(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
