#pragma once
// AsyncOperation: a scene load or unload in progress. It advances at the scene-load step at the end of
// each frame; progress goes from 0 to 0.9 while loading and to 1 when the scene is in place, which is
// also when isDone turns true and the completion callbacks run.
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace detail {
struct Lifecycle;
}

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return isDone_; }
  // Runs once the operation is done; at once if it already is.
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

 private:
  friend class SceneManager;
  friend struct detail::Lifecycle;
  void Finish();

  float progress_ = 0.0f;
  bool isDone_ = false;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
