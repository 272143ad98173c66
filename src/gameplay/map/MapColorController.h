#pragma once
// The colour sets of a theme. Each colour id has a way layer and a background layer; the run starts on a
// random set (or, revived, on the one it failed in) and cross-fades to the next set at every
// colour-change tile, on the run's timeline. Theme subclasses add props whose skin follows the id.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "gameplay/main/HopChild.h"
#include "gameplay/map/EnvironmentController.h"

namespace Ryzo::Scripts::Gameplay::Map {

class MapWayColor;
class MapBackgroundColor;

class MapColorController : public Main::HopChild {
 public:
  // What the previous run left for this one: a revived run keeps its colour set.
  struct SavedColor {
    bool resetMapColor = true;
    int currentMapColor = 0;
  };

  engine::Ref<Map::EnvironmentController> environmentController;
  std::vector<engine::Ref<MapWayColor>> mapWayColors;
  std::vector<engine::Ref<MapBackgroundColor>> mapBackgroundColors;
  bool changeColorSequentially = false;

  Map::EnvironmentController* EnvironmentController() const { return environmentController.Get(); }
  const std::vector<engine::Ref<MapWayColor>>& MapWayColors() const { return mapWayColors; }
  const std::vector<engine::Ref<MapBackgroundColor>>& MapBackgroundColors() const { return mapBackgroundColors; }
  bool ChangeColorSequentially() const { return changeColorSequentially; }
  int CurrentColorID() const { return _currentColorID; }
  void SetCurrentColorID(int id) { _currentColorID = id; }

  // Picks the starting colour set (from the run progress record) and hides every layer.
  virtual void Init();
  // Init as if the previous run had left saved.
  void InitFrom(const SavedColor& saved);
  // Shows the set at once.
  virtual void InitStartColor(int startColorID) = 0;
  // Schedules the cross-fade from current to next at timestamp (run-time seconds).
  virtual void UpdateColor(int currentColorID, int nextColorID, float timestamp) = 0;

 protected:
  // The common part of InitStartColor and UpdateColor; applySkins runs after the id has changed.
  void ShowStartColor(int id);
  void ScheduleCrossFade(int currentColorID, int nextColorID, float timestamp, std::function<void(int)> applySkins);

  MapWayColor* FindWay(int id) const;
  MapBackgroundColor* FindBackground(int id) const;

  int _currentColorID = 0;
};

class Map1ColorController : public MapColorController {
 public:
  void InitStartColor(int startColorID) override;
  void UpdateColor(int currentColorID, int nextColorID, float timestamp) override;
};

// The boat's skin follows colour ids 1 to 4; other ids leave it as it is.
class Map2ColorController : public MapColorController {
 public:
  engine::Ref<engine::SkeletonAnimation> boatSkeleton;
  std::string color1Skin;
  std::string color2Skin;
  std::string color3Skin;
  std::string color4Skin;

  engine::SkeletonAnimation* BoatSkeleton() const { return boatSkeleton.Get(); }
  const std::string& Color1Skin() const { return color1Skin; }
  const std::string& Color2Skin() const { return color2Skin; }
  const std::string& Color3Skin() const { return color3Skin; }
  const std::string& Color4Skin() const { return color4Skin; }

  void InitStartColor(int startColorID) override;
  void UpdateColor(int currentColorID, int nextColorID, float timestamp) override;

 private:
  void ApplySkin(int id);
};

// Both branches white for ids 1 and 4, pink for every other id.
class Map3ColorController : public MapColorController {
 public:
  engine::Ref<engine::SkeletonAnimation> branchLeftSkeletons;
  engine::Ref<engine::SkeletonAnimation> branchRightSkeletons;
  std::string whiteSkin;
  std::string pinkSkin;

  engine::SkeletonAnimation* BranchLeftSkeletons() const { return branchLeftSkeletons.Get(); }
  engine::SkeletonAnimation* BranchRightSkeletons() const { return branchRightSkeletons.Get(); }
  const std::string& WhiteSkin() const { return whiteSkin; }
  const std::string& PinkSkin() const { return pinkSkin; }

  void InitStartColor(int startColorID) override;
  void UpdateColor(int currentColorID, int nextColorID, float timestamp) override;

 private:
  void ApplySkin(int id);
};

}  // namespace Ryzo::Scripts::Gameplay::Map
