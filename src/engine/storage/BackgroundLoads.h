#pragma once
// Work that must not stall a frame (file reads, archive inflation, decoding) runs on a small pool of
// worker threads; its result reaches the main thread only through BackgroundLoads::Poll(), which the
// frame loop calls once per frame (registered as an Application poll hook on first use). Game code thus
// never sees a value change under it mid-frame.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// The handle of one background load, shared by the caller and the worker.
class LoadHandle {
 public:
  virtual ~LoadHandle() = default;
  // 0 to 1, written by the worker; reads 1 once done.
  float Progress() const { return _progress.load(std::memory_order_relaxed); }
  // True from the Poll() that delivered the result on.
  bool IsDone() const { return _done; }
  // Why the load yielded nothing; empty on success.
  const std::string& Error() const { return _error; }
  // The completion callback will not run; the worker stops at its next check.
  void Cancel() { _cancelled.store(true, std::memory_order_relaxed); }
  bool IsCancelled() const { return _cancelled.load(std::memory_order_relaxed); }

  // Worker side.
  void SetProgress(float value) { _progress.store(value, std::memory_order_relaxed); }

 protected:
  void MarkDone(std::string error) {
    _error = std::move(error);
    _progress.store(1.0f, std::memory_order_relaxed);
    _done = true;
  }

 private:
  std::atomic<float> _progress{0.0f};
  std::atomic<bool> _cancelled{false};
  bool _done = false;
  std::string _error;
};

template <class T>
class AsyncLoad : public LoadHandle {
 public:
  // Set when done; empty when the load failed (see Error()).
  const std::optional<T>& Result() const { return _result; }
  std::optional<T>& Result() { return _result; }

  void Finish(std::optional<T> result, std::string error) {
    _result = std::move(result);
    MarkDone(std::move(error));
  }

 private:
  std::optional<T> _result;
};

class BackgroundLoads {
 public:
  // Runs work on a worker; its result and error text are handed to the load at the next Poll(), and then
  // onDone runs on the main thread (unless the load was cancelled).
  template <class T>
  static std::shared_ptr<AsyncLoad<T>> Start(std::function<std::optional<T>(LoadHandle&, std::string& error)> work,
                                             std::function<void(AsyncLoad<T>&)> onDone = {}) {
    auto load = std::make_shared<AsyncLoad<T>>();
    Enqueue([load, work = std::move(work), onDone = std::move(onDone)]() mutable {
      std::string error;
      std::optional<T> result;
      if (!load->IsCancelled()) result = work(*load, error);
      // The result moves to the main thread inside the completion, never through the shared handle.
      auto shared = std::make_shared<std::optional<T>>(std::move(result));
      Deliver([load, shared, error = std::move(error), onDone = std::move(onDone)]() mutable {
        load->Finish(std::move(*shared), std::move(error));
        if (onDone && !load->IsCancelled()) onDone(*load);
      });
    });
    return load;
  }

  // Main thread, once per frame: finishes every load whose work has ended, in the order they ended.
  static void Poll();
  // Loads started and not yet delivered by Poll().
  static int Pending();

 private:
  static void Enqueue(std::function<void()> job);
  static void Deliver(std::function<void()> completion);
};

}  // namespace engine
