#pragma once
// Routine: a frame-stepped coroutine. A function returning Routine may co_await
//   NextFrame{}                 resume after Update of the next frame
//   WaitForSeconds{t}           t seconds of scaled game time (never ends while the time scale is 0)
//   WaitForSecondsRealtime{t}   t seconds of unscaled time
//   WaitForEndOfFrame{}         the end of the current frame, after drawing
//   WaitUntil{pred}, WaitWhile{pred}   checked once per frame after Update (at once when awaited)
//   another Routine             runs it at once to its first wait; resumes when it has finished
// A routine does nothing until Component::StartCoroutine runs it; from then on it belongs to that
// component and ends with it (see Component.h).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
  float seconds = 0.0f;  // scaled game seconds
};
struct WaitForSecondsRealtime {
  float seconds = 0.0f;  // unscaled seconds
};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

namespace detail {

struct RoutineTask;
struct RoutineScheduler;

struct Wait {
  enum class Kind { NextFrame, GameTime, RealTime, EndOfFrame, Until };
  Kind kind = Kind::NextFrame;
  double until = 0.0;                // for the two timed kinds, on their clock
  std::function<bool()> predicate;   // for Until: resume when this returns resumeWhen
  bool resumeWhen = true;
};

}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  struct WaitAwaiter {
    detail::Wait wait;
    bool await_ready();
    void await_suspend(Handle waiting);
    void await_resume() {}
  };

  struct NestedAwaiter {
    Handle inner;
    bool await_ready() noexcept { return !inner || inner.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume();
  };

  struct promise_type {
    detail::RoutineTask* task = nullptr;  // the started routine this frame runs for
    std::coroutine_handle<> continuation;  // the awaiting routine, when nested
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    WaitAwaiter await_transform(NextFrame) { return {{.kind = detail::Wait::Kind::NextFrame}}; }
    WaitAwaiter await_transform(WaitForEndOfFrame) { return {{.kind = detail::Wait::Kind::EndOfFrame}}; }
    WaitAwaiter await_transform(WaitForSeconds wait);
    WaitAwaiter await_transform(WaitForSecondsRealtime wait);
    WaitAwaiter await_transform(WaitUntil wait);
    WaitAwaiter await_transform(WaitWhile wait);
    NestedAwaiter await_transform(Routine&& nested) { return {nested.handle_}; }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool IsValid() const { return static_cast<bool>(handle_); }
  bool IsDone() const { return !handle_ || handle_.done(); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  friend struct detail::RoutineScheduler;
  Handle handle_;
};

// A started routine, as returned by StartCoroutine; empty when it could not start.
struct Coroutine {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  // True while the routine has neither finished nor been stopped.
  bool IsRunning() const;
  friend bool operator==(Coroutine, Coroutine) = default;
};

}  // namespace engine
