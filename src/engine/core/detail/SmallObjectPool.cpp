#include "engine/core/detail/SmallObjectPool.h"

#include <cstdint>

namespace engine::detail {

#if PH_SMALL_OBJECT_POOL

namespace {

constexpr std::size_t kClasses = SmallObjectPool::kLargest / SmallObjectPool::kGranule;
constexpr std::size_t kRegionBytes = 256 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Plain data with constant initialisation: usable from any static constructor or destructor, and never
// torn down, since blocks may still be freed while the process exits.
struct Pool {
  FreeBlock* free[kClasses];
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

}  // namespace

void* SmallObjectPool::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size, std::align_val_t{kGranule});
  const std::size_t index = ClassOf(size);
  if (FreeBlock* block = pool.free[index]) {
    pool.free[index] = block->next;
    return block;
  }
  return Carve((index + 1) * kGranule);
}

void SmallObjectPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator delete(block, std::align_val_t{kGranule});
  const std::size_t index = ClassOf(size);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = pool.free[index];
  pool.free[index] = freed;
}

#else

void* SmallObjectPool::Allocate(std::size_t size) { return ::operator new(size, std::align_val_t{kGranule}); }

void SmallObjectPool::Free(void* block, std::size_t /*size*/) noexcept {
  ::operator delete(block, std::align_val_t{kGranule});
}

#endif

}  // namespace engine::detail
