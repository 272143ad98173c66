#include "engine/storage/BackgroundLoads.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Application.h"

namespace engine {
namespace {

// Two workers: a long archive read does not hold up a small data asset behind it.
constexpr int kWorkers = 2;

class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
      _jobs.clear();
    }
    _wake.notify_all();
    for (auto& thread : _threads) thread.join();
  }

  void Enqueue(std::function<void()> job) {
    {
      std::lock_guard lock(_mutex);
      if (_threads.empty())
        for (int i = 0; i < kWorkers; ++i) _threads.emplace_back([this] { Run(); });
      _jobs.push_back(std::move(job));
      ++_pending;
    }
    _wake.notify_one();
  }

  void Deliver(std::function<void()> completion) {
    std::lock_guard lock(_mutex);
    _done.push_back(std::move(completion));
  }

  void Poll() {
    std::deque<std::function<void()>> done;
    {
      std::lock_guard lock(_mutex);
      done.swap(_done);
      _pending -= static_cast<int>(done.size());
    }
    // Outside the lock: a completion may start the next load.
    for (auto& completion : done) completion();
  }

  int Pending() {
    std::lock_guard lock(_mutex);
    return _pending;
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping) return;
        job = std::move(_jobs.front());
        _jobs.pop_front();
      }
      job();
    }
  }

  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _jobs;
  std::deque<std::function<void()>> _done;
  std::vector<std::thread> _threads;
  int _pending = 0;
  bool _stopping = false;
};

Pool& ThePool() {
  static Pool pool;
  // The frame loop delivers results from here on; tests without an Application call Poll() themselves.
  static const auto hook = Application::AddPollHook(&BackgroundLoads::Poll);
  (void)hook;
  return pool;
}

}  // namespace

void BackgroundLoads::Poll() { ThePool().Poll(); }

int BackgroundLoads::Pending() { return ThePool().Pending(); }

void BackgroundLoads::Enqueue(std::function<void()> job) { ThePool().Enqueue(std::move(job)); }

void BackgroundLoads::Deliver(std::function<void()> completion) { ThePool().Deliver(std::move(completion)); }

}  // namespace engine
