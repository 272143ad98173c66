#include "gameplay/looks/RunPulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "gameplay/main/HopController.h"
#include "gameplay/map/MapColorController.h"
#include "gameplay/player/CharacterMainController.h"

namespace Ryzo::Scripts::Gameplay::Looks {

namespace {
constexpr float kDropSeconds = 0.6f;    // length of the drop's pulse
constexpr float kFlashPeak = 0.14f;     // added light over the view at the pulse's start
constexpr float kKick = 0.07f;          // share of the field of view the lens zooms in by
constexpr float kWayDropPeak = 0.12f;   // the way's glow at the pulse's start
constexpr float kWayHighlight = 0.26f;  // the way's glow through a highlight range, between beats
constexpr float kHighlightEaseSeconds = 0.4f;
// A drop tile passed longer ago than this when first seen (a revived run starting past it) is not
// celebrated.
constexpr float kLateDropSeconds = 0.25f;
}  // namespace

bool RunPulse::Plan() {
  Main::HopController* hop = HopController();
  if (!hop || !hop->HasMainData()) return false;
  for (const auto& tile : hop->MainData().DataTiles())
    if (tile.dropBeat == 1) _drops.push_back(tile.timestamp);
  std::sort(_drops.begin(), _drops.end());
  if (engine::Camera* camera = lens.Get()) _baseFieldOfView = camera->fieldOfView;
  return true;
}

void RunPulse::LateUpdate() {
  if (!_planned) _planned = Plan();
  Main::HopController* hop = HopController();
  if (!_planned || !hop) return;
  const float now = hop->TimePlaying();
  const float dt = engine::Time::deltaTime();
  const auto& character = hop->CharacterMainController();
  const bool landing = hop->CurrentGameState() == Main::GameState::Playing && !(character && character->IsEnd());
  // The landing check of a tile runs before this in the frame its time comes, so a missed drop tile
  // has already ended the run and gets no pulse.
  for (; _nextDrop < _drops.size() && _drops[_nextDrop] <= now; ++_nextDrop)
    if (landing && now - _drops[_nextDrop] < kLateDropSeconds) _drop = 1.0f + dt / kDropSeconds;
  _drop = std::max(0.0f, _drop - dt / kDropSeconds);
  const float towards = hop->IsHighlightActive() ? 1.0f : 0.0f;
  const float step = dt / kHighlightEaseSeconds;
  _highlight = _highlight < towards ? std::min(towards, _highlight + step) : std::max(towards, _highlight - step);
  Show(now, hop->BeatDuration());
}

void RunPulse::Show(float now, float beat) {
  Main::HopController* hop = HopController();
  const int colorID = hop->MapColorController() ? hop->MapColorController()->CurrentColorID() : 0;
  const engine::Color glow = colorID >= 1 && colorID <= static_cast<int>(glowOfSet.size())
                                 ? glowOfSet[static_cast<std::size_t>(colorID - 1)]
                                 : engine::Color::White();
  // Quick at first, then settling: the pulse reads as a hit, not a fade.
  const float burst = _drop * _drop;
  if (engine::SpriteRenderer* sprite = flash.Get()) sprite->color = glow.WithAlpha(kFlashPeak * burst);
  if (engine::Camera* camera = lens.Get(); camera && _baseFieldOfView > 0)
    camera->fieldOfView = _baseFieldOfView * (1.0f - kKick * burst);
  if (engine::SpriteRenderer* sprite = wayGlow.Get()) {
    // Swells on each beat of a highlight, strongest on the beat itself.
    const float onBeat = beat > 0 ? 0.5f + 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * now / beat) : 1.0f;
    const float highlight = kWayHighlight * _highlight * (0.6f + 0.4f * onBeat);
    const float drop = kWayDropPeak * _drop;
    const float total = highlight + drop;
    const engine::Color colour = total > 0 ? engine::Color::Lerp(glow, highlightColor, highlight / total) : glow;
    sprite->color = colour.WithAlpha(std::min(total, 1.0f));
  }
}

}  // namespace Ryzo::Scripts::Gameplay::Looks
