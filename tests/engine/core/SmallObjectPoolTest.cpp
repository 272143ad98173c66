// The scene model's block pool: blocks of every size class, and the ones too large for it, never
// overlap, keep what is written into them and are handed out again once freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/SmallObjectPool.h"
#include "engine/core/Probe.h"

namespace enginetest {
namespace {

using engine::detail::SmallObjectPool;

struct Block {
  std::byte* data;
  std::size_t size;
  unsigned char fill;
};

TEST(SmallObjectPoolTest, BlocksOfEverySizeAreAlignedAndKeepTheirBytesApart) {
  const std::size_t sizes[] = {1, 15, 16, 17, 48, 100, 255, 1023, 1024, 1025, 5000};
  std::vector<Block> blocks;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t size : sizes) {
      auto fill = static_cast<unsigned char>(blocks.size() * 37 + 1);
      auto* data = static_cast<std::byte*>(SmallObjectPool::Allocate(size));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(data) % SmallObjectPool::kGranule, 0u) << size;
      std::memset(data, fill, size);
      blocks.push_back({data, size, fill});
    }
    // Free every other block and take new ones: reused blocks must not land on live ones.
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
      SmallObjectPool::Free(blocks[i].data, blocks[i].size);
      blocks[i].size = 0;
    }
    std::erase_if(blocks, [](const Block& b) { return b.size == 0; });
  }
  for (const Block& block : blocks)
    for (std::size_t i = 0; i < block.size; ++i)
      ASSERT_EQ(static_cast<unsigned char>(block.data[i]), block.fill) << "block of " << block.size << " bytes";
  for (const Block& block : blocks) SmallObjectPool::Free(block.data, block.size);
}

// The engine's own objects live in the pool: a destroyed tree's memory is taken again by the next
// one, and nothing of the old tree shows through.
TEST(SmallObjectPoolTest, ObjectsBuiltAfterADestroyedTreeStartClean) {
  Journal journal;
  engine::Application app;
  for (int round = 0; round < 3; ++round) {
    engine::SceneObject& root = engine::SceneObject::Create("root " + std::to_string(round));
    for (int i = 0; i < 50; ++i) {
      auto& child = engine::SceneObject::Create("a name too long for the small string buffer",
                                                &root.transform());
      child.transform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
      child.AddComponent<Probe>(journal, "p", false).value = round * 100 + i;
    }
    ASSERT_EQ(root.childCount(), 50);
    for (int i = 0; i < 50; ++i) {
      const engine::SceneObject& child = root.GetChild(i);
      EXPECT_EQ(child.GetComponent<Probe>()->value, round * 100 + i);
      EXPECT_EQ(child.transform().localPosition().x, static_cast<float>(i));
      EXPECT_EQ(child.componentCount(), 1);
      EXPECT_EQ(child.tag(), "Untagged");
    }
    engine::Destroy(root);
    app.Step(0.01);
  }
}

}  // namespace
}  // namespace enginetest
