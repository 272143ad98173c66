#include "scenes/ScoreTemplate.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/CameraRigTemplate.h"

namespace Ryzo::Scripts::Scenes {

namespace {

using engine::SceneObject;

// Layout units of the 1080 x 1920 reference screen: the labels pop up in the upper third, above the
// ball and clear of the score counter at the top.
constexpr float kGroupHeightFromCentre = 420.0f;
constexpr float kLabelFontSize = 96.0f;
// The labels pop up over skies from midnight blue to noon white: a dark ring and a drop shadow keep
// every one of them readable on any of them.
constexpr engine::Color kLabelOutline{0.06f, 0.05f, 0.1f, 1.0f};

engine::Text& Label(SceneObject& group, const char* name, const char* words, engine::Color color) {
  SceneObject& object = SceneObject::Create(name, &group.transform());
  auto& rect = object.ReplaceTransform<engine::RectTransform>();
  rect.SetSize({900, 140});
  auto& text = object.AddComponent<engine::Text>();
  text.SetText(words);
  text.fontSize = kLabelFontSize;
  text.fontStyle = engine::FontStyle::Bold;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  text.color = color;
  text.outline = {.enabled = true, .color = kLabelOutline, .distance = 6.0f};
  text.shadow = {.enabled = true, .color = kLabelOutline.WithAlpha(0.2f), .distance = {0.0f, -9.0f}};
  object.SetActive(false);
  return text;
}

// The arena carries the score on its run camera: a burst this far in front of the lens, and as high,
// sits behind the labels on screen at the size it was made for (20 units in front of a 70-degree lens).
glm::vec3 BurstInFrontOfLens() {
  const float halfHeightPerDepth = std::tan(glm::radians(kRunCameraFieldOfView * 0.5f));
  const float depth = 20.0f * std::tan(glm::radians(35.0f)) / halfHeightPerDepth;
  return {0.0f, depth * halfHeightPerDepth * kGroupHeightFromCentre / 960.0f, depth};
}

engine::ParticleSystem& Burst(SceneObject& parent, const char* name, engine::Color color) {
  SceneObject& object = SceneObject::Create(name, &parent.transform());
  object.transform().SetLocalPosition(BurstInFrontOfLens());
  auto& fx = object.AddComponent<engine::ParticleSystem>();
  fx.main.loop = false;
  fx.main.duration = 0.3f;
  fx.main.startLifetime = 0.5f;
  fx.main.startSpeed = 4;
  fx.main.startSize = 0.4f;
  fx.main.startColor = color;
  fx.main.maxParticles = 40;
  fx.emission.rateOverTime.constant = 100;
  return fx;
}

}  // namespace

engine::Template<Gameplay::Score::ScoreController> ScoreTemplate() {
  return []() -> Gameplay::Score::ScoreController& {
    SceneObject& root = SceneObject::Create("Score");
    auto& score = root.AddComponent<Gameplay::Score::ScoreController>();

    SceneObject& canvasObject = SceneObject::Create("Status Canvas", &root.transform());
    canvasObject.ReplaceTransform<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = 5;
    SceneObject& group = SceneObject::Create("Group Text", &canvasObject.transform());
    auto& groupRect = group.ReplaceTransform<engine::RectTransform>();
    groupRect.SetAnchoredPosition({0, kGroupHeightFromCentre});
    groupRect.SetLocalScale(glm::vec3(0.0f));
    score.groupText = &group;

    score.statusPerfectText =
        &Label(group, "Perfect", Gameplay::Score::ScoreController::PerfectText, engine::Color{1.0f, 0.85f, 0.3f, 1.0f});
    score.statusGreatText = &Label(group, "Great", kGreatText, engine::Color{0.45f, 0.9f, 1.0f, 1.0f});
    score.statusCoolText = &Label(group, "Cool", kCoolText, engine::Color{0.8f, 0.8f, 0.8f, 1.0f});
    score.fxPerfectStatus = &Burst(root, "Perfect FX", engine::Color{1.0f, 0.85f, 0.3f, 1.0f});
    score.fxGreatStatus = &Burst(root, "Great FX", engine::Color{0.45f, 0.9f, 1.0f, 1.0f});
    return score;
  };
}

}  // namespace Ryzo::Scripts::Scenes
