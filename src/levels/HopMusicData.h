#pragma once
// The level of one run, built from a beat map: tiles (one per onset plus a start tile at time 0),
// switches, switch groups, decorations, highlights and the song range, and the random lateral layout of
// the tiles. All times are run-time seconds (0 is the beat map's AudioStartTime).
//
// The layout expects a beat map that passed BeatMapCheck; on one that did not, it may stop with an
// assertion.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "levels/FuncMusicData.h"
#include "levels/OnsetRawData.h"
#include "levels/TileSwitchParam.h"
#include "toolkit/random/FrequencyArray.h"

namespace Ryzo::Scripts::Levels {

class HopMusicData {
 public:
  struct Tile {
    float timestamp = 0;  // seconds, when the character lands on it
    int action = 0;       // 1: a moving tile
    int colorChange = 0;  // 1: the map colour changes here
    int dropBeat = 0;     // 1: sinks away when hit
    int tileIndex = 0;    // position in the tile list, 0 for the start tile
    float duration = 0;   // seconds to the next tile
    float xPosition = 0;  // layout units, -1 .. 1 across the tiles' range once laid out
  };

  struct Switch {
    float timestamp = 0;  // seconds
    int type = 0;         // 0, 1: straight after a step; 2: with jitter; others place nothing
    int tileIndex = 0;    // the tile it acts on
    float speed = 0;      // layout units per second, positive to the right; set by the layout
  };

  struct SwitchGroup {
    int fromIndex = 0;  // first switch, inclusive
    int toIndex = 0;    // last switch, inclusive
  };

  struct Decor {
    float timestamp = 0;  // seconds
    int side = 0;         // 0: left of the path, otherwise right
  };

  struct HighLightRange {
    float timestamp = 0;  // seconds, start
    float length = 0;     // seconds
    int fromTileIndex = 0;
    int toTileIndex = 0;
  };

  struct SongRange {
    float timestamp = 0;         // seconds, when the music reaches full volume
    float scaleVolume = 0;       // full volume, 0 .. 1
    float startBeginLength = 0;  // seconds of fade-in ending at timestamp
    float length = 0;            // seconds at full volume
    float endStopLength = 0;     // seconds of fade-out after that
  };

  // Weighted tables of value ranges: pick an interval by weight, then a uniform value inside it.
  class BladeAutoGenerate {
   public:
    struct RandomRange {
      struct Pair {
        float x = 0;
        float y = 0;
      };
      Pair range;
      Pair range2;
      float ratio = 0;  // weight

      // Uniform in range.
      float New() const;
      // Uniform in the interval blended from range to range2 at percent (clamped to 0 .. 1).
      float New(float percent) const;
    };
    static Vel_Package::FrequencyArray<RandomRange> GetRandom(std::span<const RandomRange> ranges);
  };

  // Where the three crossing-pattern kinds start (tile indexes, ascending).
  struct FlipClampedIndexes {
    std::vector<int> flipClamped;  // kind 1: edge, middle, opposite edge
    std::vector<int> sideSetMid;   // kind 2: four tiles in the middle
    std::vector<int> midSetMid;    // kind 3: two tiles in the middle
  };

  explicit HopMusicData(std::shared_ptr<const OnsetRawData> rawData);

  // Builds every list from the beat map, in dependency order.
  void InitFromRawData();
  std::optional<std::vector<HighLightRange>> GetHighLightRanges() const;
  std::optional<SongRange> GetSongRanges() const;
  std::vector<Tile> GetTiles() const;                // empty without a "Tile" mark
  std::vector<Switch> GetSwitches() const;           // needs the tiles; empty without a "Switch" mark
  std::vector<SwitchGroup> GetSwitchGroups() const;  // needs the switches; empty for no switches
  std::vector<Decor> GetDecors() const;              // empty without a "Decor" mark

  // The tile list of a beat map (what GetTiles gives), without building a level.
  static std::vector<Tile> TilesFrom(const OnsetRawData& rawData);
  // GetIndexWithTimestamp over any ascending tile list.
  static float IndexWithTimestamp(std::span<const Tile> tiles, float timestamp);

  // Like switches that can form a group: consecutive tiles, equal type, about equal beats.
  bool IsSibling(const Switch& s1, const Switch& s2) const;
  // The fractional tile index at run time t, linear between tile times.
  float GetIndexWithTimestamp(float timestamp) const;
  // The tile the character is heading for at run time t.
  int GetNextIndexWithTimestamp(float timestamp) const;
  // The time of onset onsetIndex (0 below 1; the tile before the last at or past the last tile).
  static float OnsetIndexToTime(int onsetIndex, const OnsetRawData& rawData);
  // The seek time that puts the run duration seconds before the tile after onset onsetIndex.
  static float GetFixedSeek(float duration, int onsetIndex, const OnsetRawData& rawData);

  // The lateral layout, in this order. freeTime: seconds from 0 during which tiles keep the middle.
  void UpdateSwitches(const SwitchReplace& crossDirectionRatio, const SwitchReplace& straightDirectionRatio);
  void RandomCrossSwitch(std::span<const SwitchSpeed> speeds, float sameDirectionRatio);
  void ApplySwitch(float freeTime, std::span<const SwitchSpeed> backboneSpeeds, float minSwitchDistance, float noiseX);
  void ClampXPosition(float freeTime, float range);
  // All four with the values of one asset.
  void GenerateLayout(const TileSwitchParam& param, float freeTime);

  // Parts of the layout.
  std::vector<SwitchGroup> GetSwitchByBeatDuration(std::span<const SwitchGroup> groups, float beatDuration,
                                                   int type) const;
  // Walks one group; marks absorbed switches in removed (one flag per switch).
  void UpdateSwitches(int fromIndex, int toIndex, Vel_Package::FrequencyArray<int>& switchValues,
                      const SwitchReplace& crossDirectionRatio, const SwitchReplace& straightDirectionRatio,
                      std::vector<char>& removed);
  void ApplySwitchStraight(int fromIndex, int toIndex, float backboneSpeed, float speed, float minSwitchDistance);
  void ApplySwitchStraightNoise(int fromIndex, int toIndex, float backboneSpeed, float speed, float minSwitchDistance,
                                float noiseX);
  void ClampXPosition(float freeTime, float range, std::span<const int> flipClampedIndex,
                      std::span<const int> sideSetMidIndex, std::span<const int> midSetMidIndex);
  FlipClampedIndexes CalculateFlipClampedIndex(std::span<const FuncMusicData::ValueGroup> groups);
  int GetFlipClampedCount();
  int GetRandomFlipClampedType(int maxCount);
  static int FlipClampedTileLength(int flipClampedType);
  void FlipClampedPosition(int index);
  void SideSetMidPosition(int index);
  void MidSetMidPosition(int index);
  // Folds tile index + 1 back into -range .. range (mirroring the rest), pushing it onto the edge if
  // still out. Tile index is expected in range.
  void Flip(int index, float range);
  // Mirrors every tile after index about tile index.
  void Flip(int index);
  // Shifts every tile after index by move.
  void MoveXPosition(int index, float move);
  // -1, 0 or +1: the sideways direction from the tile before.
  int TileDirection(int index) const;

  const std::shared_ptr<const OnsetRawData>& RawData() const { return _rawData; }
  std::optional<std::vector<HighLightRange>>& DataHighLightRanges() { return _dataHighLightRanges; }
  const std::optional<std::vector<HighLightRange>>& DataHighLightRanges() const { return _dataHighLightRanges; }
  std::optional<SongRange>& DataSongRange() { return _dataSongRange; }
  const std::optional<SongRange>& DataSongRange() const { return _dataSongRange; }
  std::vector<Switch>& DataSwitches() { return _dataSwitches; }
  const std::vector<Switch>& DataSwitches() const { return _dataSwitches; }
  std::vector<Tile>& DataTiles() { return _dataTiles; }
  const std::vector<Tile>& DataTiles() const { return _dataTiles; }
  std::vector<Decor>& DataDecors() { return _dataDecors; }
  const std::vector<Decor>& DataDecors() const { return _dataDecors; }
  std::vector<SwitchGroup>& DataSwitchGroups() { return _dataSwitchGroups; }
  const std::vector<SwitchGroup>& DataSwitchGroups() const { return _dataSwitchGroups; }
  void SetDataHighLightRanges(std::optional<std::vector<HighLightRange>> v) { _dataHighLightRanges = std::move(v); }
  void SetDataSongRange(std::optional<SongRange> v) { _dataSongRange = v; }
  void SetDataSwitches(std::vector<Switch> v) { _dataSwitches = std::move(v); }
  void SetDataTiles(std::vector<Tile> v) { _dataTiles = std::move(v); }
  void SetDataDecors(std::vector<Decor> v) { _dataDecors = std::move(v); }
  void SetDataSwitchGroups(std::vector<SwitchGroup> v) { _dataSwitchGroups = std::move(v); }

 private:
  float BeatDuration() const { return _rawData->BeatDuration(); }
  float& X(int index);
  float X(int index) const;
  float D(int index) const;
  // Moves tile index to value, shifting every later tile along.
  void MoveTo(int index, float value);
  // Hands the pending moves to the tiles before end.
  void TakePending(std::size_t end);
  // The sideways step of a switch at tile fromIndex from the tile before it.
  void ApplySwitchStep(int fromIndex, float backboneSpeed, float speed, float minSwitchDistance);

  std::shared_ptr<const OnsetRawData> _rawData;
  std::optional<std::vector<HighLightRange>> _dataHighLightRanges;
  std::optional<SongRange> _dataSongRange;
  std::vector<Switch> _dataSwitches;
  std::vector<Tile> _dataTiles;
  std::vector<Decor> _dataDecors;
  std::vector<SwitchGroup> _dataSwitchGroups;
  Vel_Package::FrequencyArray<int> _randomFlipClamped;
  float _flipClampedRange[2] = {3, 5};  // tiles between crossing patterns
  // While ClampXPosition walks the path, the tiles from _pendingFrom on have not taken the moves and
  // mirrors made so far: each stands at _pendingSign * xPosition + _pendingShift until the walk reaches
  // it. A move of the rest of the path then touches only the tiles already walked past the one named.
  static constexpr std::size_t kNonePending = SIZE_MAX;
  std::size_t _pendingFrom = kNonePending;
  double _pendingSign = 1;
  double _pendingShift = 0;
};

}  // namespace Ryzo::Scripts::Levels
