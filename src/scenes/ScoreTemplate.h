#pragma once
// The judgement labels as an object template: the ScoreController with a screen canvas holding the label
// group (hidden at scale 0 until the first judgement), its three labels and the perfect and great bursts.
#include "engine/core/Template.h"
#include "gameplay/score/ScoreController.h"

namespace Ryzo::Scripts::Scenes {

// The fixed words of the great and cool labels.
inline constexpr const char* kGreatText = "Great";
inline constexpr const char* kCoolText = "Cool";

engine::Template<Gameplay::Score::ScoreController> ScoreTemplate();

}  // namespace Ryzo::Scripts::Scenes
