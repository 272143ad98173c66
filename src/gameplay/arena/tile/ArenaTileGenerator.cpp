#include "gameplay/arena/tile/ArenaTileGenerator.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/arena/tile/TileLookPool.h"
#include "gameplay/main/HopController.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

namespace {
// The most tiles in view at once from the seek time on, with the times the tiles compute in Calculate:
// a tile is in view from its start time up to (not at) its removal time. One seen only before the seek
// time is never shown.
int MostInView(const std::vector<Levels::HopMusicData::Tile>& tiles, const Levels::HopConfigFields& config,
               float seekTime) {
  std::vector<std::pair<float, int>> edges;  // (time, +1 shown / -1 removed)
  edges.reserve(tiles.size() * 2);
  for (const Levels::HopMusicData::Tile& tile : tiles) {
    const float shown = tile.timestamp - config.startTileDuration;
    const float removed = tile.timestamp + tile.duration + config.endTileDuration;
    if (removed <= seekTime) continue;
    edges.emplace_back(shown, 1);
    edges.emplace_back(removed, -1);
  }
  std::ranges::sort(edges);  // removals first at equal times
  int inView = 0;
  int most = 0;
  for (const auto& edge : edges) most = std::max(most, inView += edge.second);
  return most;
}
}  // namespace

void ArenaTileGenerator::Init() {
  Main::HopController* controller = HopController();
  if (!controller || !controller->HasMainData() || !tilePrefab) {
    engine::Debug::LogError("Tile generator has no level or tile template.");
    return;
  }
  Levels::HopMusicData& level = controller->MainData();
  // Tiles up to a second past the start keep the middle lane, so a revived run restarts calmly.
  level.GenerateLayout(tileSwitchPrams, controller->SeekTime() + 1);

  ArenaTileController* tiles = controller->ArenaTileController().Get();
  const Levels::HopConfigFields& config = controller->ConfigFields();
  for (const Levels::HopMusicData::Tile& data : level.DataTiles()) {
    TileHop& tile = engine::Instantiate(tilePrefab, tileShow.Get());
    tile.SetIndex(data.tileIndex);
    tile.SetTimestamp(data.timestamp);
    tile.SetStartDuration(config.startTileDuration);
    tile.SetEndDuration(config.endTileDuration);
    tile.SetDuration(data.duration);
    tile.SetXPosition(data.xPosition * tileSwitchPrams.tileGenerateRange);
    tile.SetIsMove(data.action == 1);
    tile.SetIsTileColorChange(data.colorChange == 1);
    tile.SetIsTileDropBeat(data.dropBeat == 1);
    tile.lookPool = tileLookPool;
    // Placed and hidden while its objects are still in the cache; the controller's Init then finds it
    // done. Nothing in a tile's Init depends on the other tiles, so the order makes no difference.
    tile.Init();
    if (tiles) tiles->TileHops().emplace_back(tile);
  }
  if (TileLookPool* looks = tileLookPool.Get())
    looks->Fill(MostInView(level.DataTiles(), config, controller->SeekTime()));
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
