/*
 * Keeps one colour id current and switches the way and background layers that carry it. InitFrom
 * chooses the id and hides the layers, ShowStartColor displays a set at once, and
 * ScheduleCrossFade queues later changes on the run's action timeline. The map subclasses route
 * both paths through these shared steps and, where they have props, add a skin change for the same
 * id.
 */
#include "gameplay/map/MapColorController.h"

#include "gameplay/actions/HopActionController.h"
#include "gameplay/main/HopController.h"
#include "gameplay/map/MapBackgroundColor.h"
#include "gameplay/map/MapWayColor.h"
#include "manager/GamePref.h"
#include "toolkit/random/Random.h"

namespace Ryzo::Scripts::Gameplay::Map {

void MapColorController::Init() {
  const Manager::PlayingStatus& status = Manager::GamePref::PlayingStatus();
  InitFrom({.resetMapColor = status.ResetMapColor, .currentMapColor = status.CurrentMapColor});
}

void MapColorController::InitFrom(const SavedColor& saved) {
  if (saved.resetMapColor) {
    // An empty list or a null entry leaves _currentColorID unchanged. The draw is over way layers
    // only; a background is matched later by id, so an id without a background shows just its way.
    if (!mapWayColors.empty()) {
      const auto& entry = mapWayColors[static_cast<std::size_t>(
          Vel_Package::Random::Range(0, static_cast<int>(mapWayColors.size())))];
      if (entry) _currentColorID = entry->colorID;
    }
  } else {
    _currentColorID = saved.currentMapColor;
  }
  for (const auto& way : mapWayColors)
    if (way) way->Initialize();
  for (const auto& background : mapBackgroundColors)
    if (background) background->Initialize();
}

MapWayColor* MapColorController::FindWay(int id) const {
  for (const auto& way : mapWayColors)
    if (way && way->colorID == id) return way.Get();
  return nullptr;
}

MapBackgroundColor* MapColorController::FindBackground(int id) const {
  for (const auto& background : mapBackgroundColors)
    if (background && background->colorID == id) return background.Get();
  return nullptr;
}

void MapColorController::ShowStartColor(int id) {
  if (MapWayColor* way = FindWay(id)) way->ShowColor();
  if (MapBackgroundColor* background = FindBackground(id)) {
    // The immediate ShowColor does not start the effect, unlike the timed one, so it is started
    // separately.
    background->ShowColor();
    background->PlayFXBackground();
  }
  _currentColorID = id;
}

void MapColorController::ScheduleCrossFade(int currentColorID, int nextColorID, float timestamp,
                                           std::function<void(int)> applySkins) {
  // With no run controller or action timeline nothing is queued and the colour stays.
  Main::HopController* controller = HopController();
  Actions::HopActionController* timeline = controller ? controller->ActionController().Get() : nullptr;
  if (!timeline) return;
  // Looked up now, while the run is built; the action only plays them.
  engine::Ref<MapWayColor> currentWay = FindWay(currentColorID);
  engine::Ref<MapBackgroundColor> currentBackground = FindBackground(currentColorID);
  engine::Ref<MapWayColor> nextWay = FindWay(nextColorID);
  engine::Ref<MapBackgroundColor> nextBackground = FindBackground(nextColorID);
  const float duration = controller->ConfigFields().showColorMapDuration;
  // The action runs later than this call, so it holds references and tests each one; if the
  // controller itself is gone, the whole change is skipped.
  timeline->AddHopAction(timestamp, [self = engine::Ref<MapColorController>(this), currentWay, currentBackground,
                                     nextWay, nextBackground, nextColorID, duration, applySkins] {
    if (!self) return;
    if (currentWay) currentWay->HideColor(duration);
    if (currentBackground) currentBackground->HideColor(duration);
    if (nextWay) nextWay->ShowColor(duration);
    if (nextBackground) nextBackground->ShowColor(duration);
    // Set as the fade begins, not when it ends, so code polling CurrentColorID, such as the petal
    // and meteor effects, need not wait for the fade.
    self->SetCurrentColorID(nextColorID);
    // Empty for the first map, which has no skins to change.
    if (applySkins) applySkins(nextColorID);
  });
}

void Map1ColorController::InitStartColor(int startColorID) { ShowStartColor(startColorID); }

void Map1ColorController::UpdateColor(int currentColorID, int nextColorID, float timestamp) {
  ScheduleCrossFade(currentColorID, nextColorID, timestamp, {});
}

void Map2ColorController::ApplySkin(int id) {
  engine::SkeletonAnimation* boat = boatSkeleton.Get();
  if (!boat) return;
  const std::string* skins[] = {&color1Skin, &color2Skin, &color3Skin, &color4Skin};
  // Ids start at 1 and the array at 0: id 3 takes skins[2], color3Skin. The range test keeps ids
  // such as 0 from indexing outside the array.
  if (id >= 1 && id <= 4) boat->ShowSkin(*skins[id - 1]);
}

void Map2ColorController::InitStartColor(int startColorID) {
  ShowStartColor(startColorID);
  ApplySkin(startColorID);
}

void Map2ColorController::UpdateColor(int currentColorID, int nextColorID, float timestamp) {
  ScheduleCrossFade(currentColorID, nextColorID, timestamp,
                    [self = engine::Ref<Map2ColorController>(this)](int id) {
                      if (self) self->ApplySkin(id);
                    });
}

void Map3ColorController::ApplySkin(int id) {
  // Same grouping of ids as the petals in EnvironmentMap3Controller; change both together to keep
  // them matched.
  const std::string& skin = id == 1 || id == 4 ? whiteSkin : pinkSkin;
  for (const auto* branch : {&branchLeftSkeletons, &branchRightSkeletons})
    if (engine::SkeletonAnimation* prop = branch->Get()) prop->ShowSkin(skin);
}

void Map3ColorController::InitStartColor(int startColorID) {
  ShowStartColor(startColorID);
  ApplySkin(startColorID);
}

void Map3ColorController::UpdateColor(int currentColorID, int nextColorID, float timestamp) {
  ScheduleCrossFade(currentColorID, nextColorID, timestamp,
                    [self = engine::Ref<Map3ColorController>(this)](int id) {
                      if (self) self->ApplySkin(id);
                    });
}

}  // namespace Ryzo::Scripts::Gameplay::Map
