#pragma once
// RunDresser: gives every run the game starts the pictures of its theme. A theme's pictures start painting
// (on worker threads) as soon as it becomes the next run's theme, so they are ready when the run is built.
#include <map>
#include <memory>

#include "app/SceneArt.h"
#include "manager/MapType.h"

namespace engine {
class Renderer;
}

namespace app {

class RunDresser {
 public:
  // Listens for the runs and theme changes of the whole game; the renderer must outlive it.
  explicit RunDresser(engine::Renderer& renderer);
  RunDresser(const RunDresser&) = delete;
  RunDresser& operator=(const RunDresser&) = delete;

  // Starts painting the theme's pictures unless they exist.
  SceneArt& Prepare(Ryzo::Scripts::Manager::MapType theme);

 private:
  void DressNewRun();

  engine::Renderer& _renderer;
  std::map<Ryzo::Scripts::Manager::MapType, std::unique_ptr<SceneArt>> _art;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace app
