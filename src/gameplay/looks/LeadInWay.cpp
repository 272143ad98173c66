/*
 * Lights the road through long gaps between tiles, one light per beat. Plan works out every
 * light's time and lane once, as two parallel lists in time order. Each frame LateUpdate finds the
 * stretch of lights visible now and lays them onto a fixed pool of sprites, rewriting pose, colour
 * and visibility, so a sprite carries nothing over from the light it showed before.
 */
#include "gameplay/looks/LeadInWay.h"

#include <algorithm>

#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/tile/ArenaTileGenerator.h"
#include "gameplay/main/HopController.h"
#include "gameplay/map/MapColorController.h"

namespace Ryzo::Scripts::Gameplay::Looks {

namespace {
// Peak strength of the added light: bright on the road, still softer than the tiles they lead to.
constexpr float kLightAlpha = 0.9f;
// Just above the road, under the tiles' faces.
constexpr float kLightLift = 0.05f;
}  // namespace

// Returns false before storing anything while the run's data or path is not ready, so the caller
// can retry each frame without doubling entries. A beat of zero or less still counts as planned,
// with no lights; the loop below would never end with it.
bool LeadInWay::Plan() {
  Main::HopController* hop = HopController();
  if (!hop || !hop->HasMainData() || !hop->ArenaPathController() || !hop->ArenaPathController()->HasPath())
    return false;
  const auto& tiles = hop->MainData().DataTiles();
  const float beat = hop->BeatDuration();
  const float ahead = hop->ConfigFields().startTileDuration;
  const auto& generator = hop->ArenaTileGenerator();
  const float range = generator ? generator->TileSwitchPrams().tileGenerateRange : 1.0f;
  if (beat > 0)
    for (std::size_t i = 1; i < tiles.size(); ++i) {
      const auto& from = tiles[i - 1];
      const auto& to = tiles[i];
      const float gap = to.timestamp - from.timestamp;
      if (gap <= ahead) continue;
      // Whole beats back from the tile the gap leads to, so the lights keep its beat.
      std::vector<float> times;
      // With tiles at 10 and 12 and a beat of 0.5 this gives 11.5, 11 and 10.5; 10 is not past
      // 10.25 and ends the loop. The half-beat margin keeps a light from crowding the tile the gap
      // starts from.
      for (float t = to.timestamp - beat; t > from.timestamp + beat * 0.5f; t -= beat) times.push_back(t);
      std::reverse(times.begin(), times.end());
      for (float t : times) {
        // Share of the gap already covered: the light at 10.5 in that example has 0.25, so it lies
        // a quarter of the way from one tile's lane to the other's.
        const float along = (t - from.timestamp) / gap;
        _times.push_back(t);
        _lanes.push_back((from.xPosition + (to.xPosition - from.xPosition) * along) * range);
      }
    }
  return true;
}

void LeadInWay::LateUpdate() {
  if (!_planned) _planned = Plan();
  Main::HopController* hop = HopController();
  std::size_t used = 0;
  const auto* path = hop ? hop->ArenaPathController().Get() : nullptr;
  if (_planned && path) {
    const auto& config = hop->ConfigFields();
    const float now = hop->TimePlaying();
    const int colorID = hop->MapColorController() ? hop->MapColorController()->CurrentColorID() : 0;
    const engine::Color tint = colorID >= 1 && colorID <= static_cast<int>(colorOfSet.size())
                                   ? colorOfSet[static_cast<std::size_t>(colorID - 1)]
                                   : engine::Color::White();
    // Skips lights that have fully faded out; the binary search relies on the times being in
    // ascending order.
    const auto first = std::lower_bound(_times.begin(), _times.end(), now - config.endTileDuration);
    for (auto at = first; at != _times.end() && used < lights.size(); ++at) {
      const float t = *at;
      const float shown = now - (t - config.startTileDuration);
      // Later lights appear later still, so the first one not yet due ends the search.
      if (shown < 0) break;
      engine::SpriteRenderer* light = lights[used].Get();
      if (!light) break;
      ++used;
      const float fadeIn = std::clamp(shown / std::max(config.showColorTileDuration, 1e-3f), 0.0f, 1.0f);
      // Full strength until the light's own time, then down to zero over endTileDuration. Halfway
      // through, a fully faded-in light has alpha 0.9 * 0.5 = 0.45. The small floor avoids
      // dividing by zero.
      const float fadeOut =
          now > t ? std::clamp(1.0f - (now - t) / std::max(config.endTileDuration, 1e-3f), 0.0f, 1.0f) : 1.0f;
      const auto point = path->GetPoint(t, _lanes[static_cast<std::size_t>(at - _times.begin())], 0.0f);
      // The quarter turn about x lays the sprite flat along the road instead of standing across
      // it.
      light->transform().SetPositionAndRotation(point.position + point.Upward() * kLightLift,
                                                point.rotation * engine::EulerDegrees(90.0f, 0.0f, 0.0f));
      light->color = tint.WithAlpha(kLightAlpha * fadeIn * fadeOut);
      light->gameObject().SetActive(true);
    }
  }
  // Hides the rest of the pool, which is all of it while there is no plan or path.
  for (std::size_t i = used; i < lights.size(); ++i)
    if (engine::SpriteRenderer* light = lights[i].Get()) light->gameObject().SetActive(false);
}

}  // namespace Ryzo::Scripts::Gameplay::Looks
