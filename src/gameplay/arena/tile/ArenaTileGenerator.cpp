#include "gameplay/arena/tile/ArenaTileGenerator.h"

#include "engine/core/Log.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/main/HopController.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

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
    // Placed and hidden while its objects are still in the cache; the controller's Init then finds it
    // done. Nothing in a tile's Init depends on the other tiles, so the order makes no difference.
    tile.Init();
    if (tiles) tiles->TileHops().emplace_back(tile);
  }
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
