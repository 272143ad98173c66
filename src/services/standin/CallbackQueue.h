#pragma once
// The stand-in platforms' way of calling back as real ones do: later, on the main thread, inside a frame.
// Calls are due on the unscaled game clock (engine::Time), so a paused game does not hold them up, and
// run in the order they fell due (posting order among equals). A call posted while the queue runs waits
// for the next frame.
#include <functional>
#include <vector>

namespace Ryzo::Scripts::Services {

class CallbackQueue {
 public:
  // Runs call once delaySeconds have passed; 0 means the next frame.
  void Post(float delaySeconds, std::function<void()> call);
  // Runs what is due by now (the owner's Update).
  void RunDue();
  void Clear() { _pending.clear(); }
  bool IsEmpty() const { return _pending.empty(); }

 private:
  struct Pending {
    double due;
    int postedInFrame;
    std::function<void()> call;
  };
  std::vector<Pending> _pending;
};

}  // namespace Ryzo::Scripts::Services
