#include "engine/core/detail/SmallObjectPool.h"

#include <cstdint>

namespace engine::detail {

#if PH_SMALL_OBJECT_POOL

namespace {

constexpr std::size_t kClasses = SmallObjectPool::kLargest / SmallObjectPool::kGranule;
constexpr std::size_t kRegionBytes = 256 * 1024;
constexpr std::size_t kPrefetchAhead = 6;
constexpr std::size_t kCacheLine = 64;

// Freed blocks of one size, kept as an array of addresses rather than a list threaded through the
// blocks: taking one then reads nothing from the (usually cold) block itself, so making a level is not
// a chain of cache misses, one per object.
struct FreeStack {
  void** items;
  std::size_t count;
  std::size_t capacity;
};

// Plain data with constant initialisation: usable from any static constructor or destructor, and never
// torn down, since blocks may still be freed while the process exits.
struct Pool {
  FreeStack free[kClasses];
  // New blocks are cut in order from the current region, so the objects of one template copy sit
  // together in memory.
  std::byte* next;
  std::byte* end;
  // Regions, chained through their first bytes; kept only so they stay reachable.
  void* regions;
};

constinit Pool pool{};

std::size_t ClassOf(std::size_t size) { return (size + SmallObjectPool::kGranule - 1) / SmallObjectPool::kGranule - 1; }

void* Carve(std::size_t bytes) {
  if (static_cast<std::size_t>(pool.end - pool.next) < bytes) {
    auto* region = static_cast<std::byte*>(::operator new(kRegionBytes, std::align_val_t{SmallObjectPool::kGranule}));
    *reinterpret_cast<void**>(region) = pool.regions;
    pool.regions = region;
    pool.next = region + SmallObjectPool::kGranule;
    pool.end = region + kRegionBytes;
  }
  void* block = pool.next;
  pool.next += bytes;
  return block;
}

// The stacks grow and are never given back, like the regions.
void Grow(FreeStack& stack) {
  const std::size_t capacity = stack.capacity ? stack.capacity * 2 : 1024;
  auto** items = static_cast<void**>(::operator new(capacity * sizeof(void*)));
  for (std::size_t i = 0; i < stack.count; ++i) items[i] = stack.items[i];
  ::operator delete(stack.items);
  stack.items = items;
  stack.capacity = capacity;
}

}  // namespace

void* SmallObjectPool::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size, std::align_val_t{kGranule});
  const std::size_t index = ClassOf(size);
  FreeStack& stack = pool.free[index];
  if (stack.count > 0) {
    // Blocks of a size are usually taken one after another while a level is made; asking for the
    // ones a few turns ahead lets their cache misses overlap instead of stalling each constructor.
    if (stack.count > kPrefetchAhead) {
      const auto* ahead = static_cast<const std::byte*>(stack.items[stack.count - 1 - kPrefetchAhead]);
      for (std::size_t line = 0; line < size && line < 4 * kCacheLine; line += kCacheLine)
        __builtin_prefetch(ahead + line, 1);
    }
    return stack.items[--stack.count];
  }
  return Carve((index + 1) * kGranule);
}

void SmallObjectPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator delete(block, std::align_val_t{kGranule});
  FreeStack& stack = pool.free[ClassOf(size)];
  if (stack.count == stack.capacity) Grow(stack);
  stack.items[stack.count++] = block;
}

#else

void* SmallObjectPool::Allocate(std::size_t size) { return ::operator new(size, std::align_val_t{kGranule}); }

void SmallObjectPool::Free(void* block, std::size_t /*size*/) noexcept {
  ::operator delete(block, std::align_val_t{kGranule});
}

#endif

}  // namespace engine::detail
