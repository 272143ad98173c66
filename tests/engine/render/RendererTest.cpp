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

TEST_F(RendererTest, BlendModesSplitBatches) {
  renderer.BeginFrame({540, 960});
  const ViewId ui = renderer.AddView(RenderView::Screen(100, 100));
  renderer.DrawQuad(ui, {.texture = red});
  renderer.DrawQuad(ui, {.texture = red, .blend = BlendMode::Additive});
  renderer.DrawQuad(ui, {.texture = red, .blend = BlendMode::Additive});
  renderer.EndFrame();
  ASSERT_EQ(renderer.LastDrawList().batches.size(), 2u);
  EXPECT_EQ(renderer.LastDrawList().batches[1].blend, BlendMode::Additive);
  EXPECT_EQ(renderer.LastDrawList().batches[1].quadCount, 2u);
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
  renderer.DrawQuad(ui, {.transform = transform, .uv = UvRect{{0.25f, 0.5f}, {0.75f, 1.0f}}.Offset({0.0f, 0.5f}),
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
