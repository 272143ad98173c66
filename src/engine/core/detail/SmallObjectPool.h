#pragma once
// Memory for the many small, short-lived blocks of the scene model (objects, transforms, components and
// their child and component lists). Building a level makes a few hundred thousand of them at once, and
// the general heap spent a third of that time finding and splitting blocks. Blocks come from per-size
// free lists carved out of large chunks; freed blocks go back on their list for the next level. Chunks
// are kept for the life of the process.
//
// Main thread only, like the scene model. Sanitizer builds use the ordinary heap so that use after free
// and leaks of these blocks are still caught.
#include <cstddef>
#include <new>

namespace engine::detail {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PH_SMALL_OBJECT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PH_SMALL_OBJECT_POOL 0
#endif
#endif
#ifndef PH_SMALL_OBJECT_POOL
#define PH_SMALL_OBJECT_POOL 1
#endif

struct SmallObjectPool {
  static constexpr std::size_t kGranule = 16;     // bytes; every block is aligned to this
  static constexpr std::size_t kLargest = 1024;   // bytes; larger blocks use the ordinary heap

  // A block of at least size bytes; never null (throws std::bad_alloc like operator new).
  static void* Allocate(std::size_t size);
  // Gives back a block from Allocate; size must be the size it was asked for.
  static void Free(void* block, std::size_t size) noexcept;
};

// A standard allocator over the pool, for the lists the scene model keeps per object.
template <class T>
struct PoolAllocator {
  using value_type = T;
  static_assert(alignof(T) <= SmallObjectPool::kGranule, "pool blocks are aligned to 16 bytes");

  PoolAllocator() noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) { return static_cast<T*>(SmallObjectPool::Allocate(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { SmallObjectPool::Free(block, count * sizeof(T)); }

  template <class U>
  friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace engine::detail
