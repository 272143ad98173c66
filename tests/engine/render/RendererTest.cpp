#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

glm::mat4 At(glm::vec3 position) { return glm::translate(glm::mat4(1.0f), position); }

struct RendererTest : ::testing::Test {
  NullDevice device;
  Renderer renderer{device};
  TextureId red = renderer.CreateTexture(Image(4, 4, {1, 0, 0, 1}));
  TextureId blue = renderer.CreateTexture(Image(4, 4, {0, 0, 1, 1}));

  RenderView World() { return RenderView::Perspective({0, 0, 0}, glm::quat(1, 0, 0, 0), 60, 0.5625f, 0.3f, 1000); }

  // The z of each drawn quad's first corner, in drawing order.
  std::vector<float> DrawnDepths() const {
    std::vector<float> depths;
    const auto& vertices = renderer.LastDrawList().vertices;
    for (std::size_t i = 0; i < vertices.size(); i += 4) depths.push_back(vertices[i].position.z);
    return depths;
  }
  std::vector<TextureId> BatchTextures() const {
    std::vector<TextureId> textures;
    for (const auto& batch : renderer.LastDrawList().batches) textures.push_back(batch.texture);
    return textures;
  }
};

TEST_F(RendererTest, ManySpritesOfOneTextureAreOneDrawCall) {
  renderer.BeginFrame({540, 960});
  const ViewId world = renderer.AddView(World());
  for (int i = 0; i < 500; ++i)
    renderer.DrawQuad(world, {.transform = At({float(i % 7), 0, 5.0f + float(i)}), .texture = red});
  renderer.EndFrame();
  EXPECT_EQ(renderer.LastFrameStats().drawCalls, 1);
  EXPECT_EQ(renderer.LastFrameStats().quads, 500);
  ASSERT_EQ(device.FramesDrawn(), 1);
  EXPECT_EQ(device.LastFrame().vertices.size(), 2000u);
}

TEST_F(RendererTest, TransparentQuadsDrawFarthestFirst) {
  renderer.BeginFrame({540, 960});
  const ViewId world = renderer.AddView(World());
  // Submitted near to far, alternating textures: drawing must still go far to near.
  renderer.DrawQuad(world, {.transform = At({0, 0, 5}), .texture = red});
  renderer.DrawQuad(world, {.transform = At({0, 0, 20}), .texture = blue});
  renderer.DrawQuad(world, {.transform = At({0, 0, 10}), .texture = red});
  renderer.DrawQuad(world, {.transform = At({0, 0, -4}), .texture = red});  // behind the camera
  renderer.EndFrame();
  EXPECT_EQ(DrawnDepths(), (std::vector<float>{20, 10, 5, -4}));
  // blue(20) then red(10, 5, -4): the two reds next to each other share a call.
  EXPECT_EQ(BatchTextures(), (std::vector<TextureId>{blue, red}));
}

TEST_F(RendererTest, SortingOrderBeatsDistanceAndTextureGroupsEqualDepths) {
  renderer.BeginFrame({540, 960});
  const ViewId world = renderer.AddView(World());
  // A glow in sorting order 1 stays in front of a farther... and a nearer tile of order 0.
  renderer.DrawQuad(world, {.transform = At({0, 0, 30}), .texture = blue, .sortingOrder = 1});
  renderer.DrawQuad(world, {.transform = At({0, 0, 5}), .texture = red, .sortingOrder = 0});
  // Equal depths: grouped by texture whatever the submission order, so they batch.
  for (int i = 0; i < 6; ++i)
    renderer.DrawQuad(world, {.transform = At({float(i), 0, 50}), .texture = i % 2 ? red : blue});
  renderer.EndFrame();
  EXPECT_EQ(DrawnDepths(), (std::vector<float>{50, 50, 50, 50, 50, 50, 5, 30}));
  EXPECT_EQ(renderer.LastFrameStats().drawCalls, 4);  // blue x3, red x3 at 50; red at 5; blue at 30
}

TEST_F(RendererTest, ScreenViewsKeepSubmissionOrderAndDrawOverTheWorld) {
  renderer.BeginFrame({540, 960});
  // The UI view is added first but has the higher depth: it must still draw last.
  const ViewId ui = renderer.AddView([] {
    RenderView view = RenderView::Screen(1080, 1920);
    view.depth = 1;
    return view;
  }());
  const ViewId world = renderer.AddView(World());
  renderer.DrawQuad(ui, {.transform = At({100, 100, 0}), .texture = red});   // panel
  renderer.DrawQuad(ui, {.transform = At({100, 100, 0}), .texture = blue});  // label on it
  renderer.DrawQuad(ui, {.transform = At({100, 100, 0}), .texture = red});   // badge on the label
  renderer.DrawQuad(world, {.transform = At({0, 0, 10})});
  renderer.EndFrame();
  const DrawList& list = renderer.LastDrawList();
  ASSERT_EQ(list.passes.size(), 2u);
  EXPECT_EQ(list.passes[0].batchCount, 1u);
  EXPECT_EQ(list.batches[0].texture, renderer.WhiteTexture()) << "an untextured quad draws with the white texture";
  EXPECT_EQ(BatchTextures(), (std::vector<TextureId>{renderer.WhiteTexture(), red, blue, red}))
      << "UI order is hierarchy order, never regrouped by texture";
}

TEST_F(RendererTest, QuadsJoinEarlierBatchesOnlyPastQuadsTheyDoNotOverlap) {
  renderer.BeginFrame({1080, 1920});
  const ViewId ui = renderer.AddView(RenderView::Screen(1080, 1920));
  // A list of rows, each a panel with a label on it: panels never overlap each other's labels.
  for (int row = 0; row < 5; ++row) {
    const float y = 200.0f + 150.0f * float(row);
    renderer.DrawQuad(ui, {.transform = glm::scale(At({540, y, 0}), {800, 120, 1}), .texture = red});
    renderer.DrawQuad(ui, {.transform = glm::scale(At({540, y, 0}), {300, 60, 1}), .texture = blue});
  }
  // A badge over the third row's label, in the panel texture: it must stay after that label.
  renderer.DrawQuad(ui, {.transform = glm::scale(At({540, 500, 0}), {40, 40, 1}), .texture = red});
  renderer.EndFrame();
  EXPECT_EQ(BatchTextures(), (std::vector<TextureId>{red, blue, red}));
  const auto& batches = renderer.LastDrawList().batches;
  EXPECT_EQ(batches[0].quadCount, 5u);
  EXPECT_EQ(batches[1].quadCount, 5u);
  EXPECT_EQ(batches[2].quadCount, 1u);
}

// Tiles lying on the path with additive glows over them that reach the neighbouring tiles: with tile and
// glow in one atlas texture the whole path is one draw call; with two textures the calls alternate where
// they must, and either way quads that overlap on screen are drawn farther first.
TEST_F(RendererTest, PathOfTilesAndGlowsBatchesWithoutBreakingPaintersOrder) {
  struct Case {
    TextureId tile;
    TextureId glow;
    int maxDrawCalls;
  } cases[] = {{red, red, 1}, {red, blue, 100}};
  for (const Case& c : cases) {
    renderer.BeginFrame({540, 960});
    // The run camera above the path, looking down it.
    const RenderView camera = RenderView::Perspective(
        {0, 9, -14}, glm::angleAxis(glm::radians(22.0f), glm::vec3(1, 0, 0)), 60, 0.5625f, 0.3f, 500);
    const ViewId world = renderer.AddView(camera);
    const glm::mat4 flat = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
    for (int i = 0; i < 50; ++i) {
      const glm::vec3 at{float(i % 3) * 3.0f - 3.0f, 0.0f, 5.0f * float(i)};
      renderer.DrawQuad(world,
                        {.transform = At(at) * flat * glm::scale(glm::mat4(1.0f), {3, 3, 1}), .texture = c.tile});
      renderer.DrawQuad(world,
                        {.transform = At(at + glm::vec3(0, 0.05f, 0)) * flat * glm::scale(glm::mat4(1.0f), {9, 9, 1}),
                         .texture = c.glow,
                         .blend = BlendMode::Additive});
    }
    renderer.EndFrame();
    EXPECT_LE(renderer.LastFrameStats().drawCalls, c.maxDrawCalls);
    // Whatever was merged, two quads that overlap on screen are still drawn farther first.
    const auto& list = renderer.LastDrawList();
    struct Drawn {
      float depth;
      glm::vec4 box;  // viewport min x, min y, max x, max y
    };
    std::vector<Drawn> drawn;
    for (const auto& batch : list.batches) {
      for (std::uint32_t q = batch.firstQuad; q < batch.firstQuad + batch.quadCount; ++q) {
        Drawn d{camera.ViewDepth((list.vertices[q * 4].position + list.vertices[q * 4 + 2].position) * 0.5f),
                {1e9f, 1e9f, -1e9f, -1e9f}};
        for (int c = 0; c < 4; ++c) {
          const glm::vec3 p = camera.WorldToViewport(list.vertices[q * 4 + c].position);
          d.box = {std::min(d.box.x, p.x), std::min(d.box.y, p.y), std::max(d.box.z, p.x), std::max(d.box.w, p.y)};
        }
        drawn.push_back(d);
      }
    }
    int overlappingPairs = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      for (std::size_t j = i + 1; j < drawn.size(); ++j) {
        const glm::vec4 &a = drawn[i].box, &b = drawn[j].box;
        if (!(a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w)) continue;
        ++overlappingPairs;
        EXPECT_GE(drawn[i].depth, drawn[j].depth) << "overlapping quads " << i << " and " << j << " swapped";
      }
    }
    EXPECT_GT(overlappingPairs, 50) << "the scene must test overlaps, not avoid them";
  }
}

TEST_F(RendererTest, AdditiveSharesBatchesWithAlphaAndOpaqueSplits) {
  renderer.BeginFrame({540, 960});
  const ViewId ui = renderer.AddView(RenderView::Screen(100, 100));
  renderer.DrawQuad(ui, {.texture = red});
  renderer.DrawQuad(ui, {.texture = red, .blend = BlendMode::Additive});
  renderer.DrawQuad(ui, {.texture = red, .blend = BlendMode::Additive});
  renderer.DrawQuad(ui, {.texture = red, .blend = BlendMode::Opaque});
  renderer.EndFrame();
  const auto& list = renderer.LastDrawList();
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[0].quadCount, 3u);
  EXPECT_EQ(list.batches[1].blend, BlendMode::Opaque);
  // The additive ones are marked per vertex for the shader.
  EXPECT_EQ(list.vertices[0].additive, 0.0f);
  EXPECT_EQ(list.vertices[4].additive, 1.0f);
  EXPECT_EQ(list.vertices[11].additive, 1.0f);
}

TEST_F(RendererTest, ViewportsFillTheLetterboxedContent) {
  // A 1000x960 window showing 9:16 content: bars left and right.
  renderer.BeginFrame({1000, 960}, {230, 0, 540, 960});
  RenderView half = RenderView::Screen(1, 1);
  half.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
  half.clearColor = Color{0, 1, 0, 1};
  renderer.AddView(half);
  renderer.EndFrame();
  const DrawList& list = renderer.LastDrawList();
  ASSERT_EQ(list.passes.size(), 1u);
  EXPECT_EQ(list.passes[0].viewport, glm::ivec4(500, 0, 270, 960));
  EXPECT_TRUE(list.passes[0].clear) << "a view with nothing drawn still clears";
  EXPECT_EQ(list.framebufferSize, glm::ivec2(1000, 960));
}

TEST_F(RendererTest, QuadCornersColourAndTextureCoordinates) {
  renderer.BeginFrame({100, 100});
  const ViewId ui = renderer.AddView(RenderView::Screen(100, 100));
  const glm::mat4 transform = glm::scale(At({50, 40, 0}), {20, 10, 1});
  renderer.DrawQuad(ui, {.transform = transform,
                         .uv = UvRect{{0.25f, 0.5f}, {0.75f, 1.0f}}.Offset({0.0f, 0.5f}),
                         .color = {1, 0.5f, 0, 0.5f}});
  renderer.EndFrame();
  const auto& v = renderer.LastDrawList().vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].position, glm::vec3(40, 35, 0));
  EXPECT_EQ(v[2].position, glm::vec3(60, 45, 0));
  // GL's t counts from the picture's top row: v 1.0 -> t 0, and the offset carries past 1 for repeating.
  EXPECT_FLOAT_EQ(v[0].uv.x, 0.25f);
  EXPECT_FLOAT_EQ(v[0].uv.y, 0.0f);
  EXPECT_FLOAT_EQ(v[2].uv.y, -0.5f);
  EXPECT_EQ(UnpackColor(v[1].color), (Color{1, 128.0f / 255.0f, 0, 128.0f / 255.0f}));
}

TEST_F(RendererTest, QuadsOutsideAFrameAreDroppedNotDrawnLater) {
  renderer.BeginFrame({100, 100});
  const ViewId ui = renderer.AddView(RenderView::Screen(100, 100));
  renderer.DrawQuad(ui, {});
  renderer.EndFrame();
  renderer.DrawQuad(ui, {});  // late submitter after the frame closed
  renderer.BeginFrame({100, 100});
  renderer.AddView(RenderView::Screen(100, 100));
  renderer.EndFrame();
  EXPECT_EQ(renderer.LastFrameStats().quads, 0);
}

}  // namespace
}  // namespace engine
