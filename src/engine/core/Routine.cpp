/*
 * Runs coroutines as tasks owned by components. Start wraps a routine in a RoutineTask and resumes
 * it at once; each wait is turned into a Wait record and stored in the task together with the
 * handle to resume, and Run later resumes the tasks whose wait is due. Nested routines share their
 * outer routine's task. Stopping only marks a task while its code is running, and Compact erases
 * finished tasks once no walk or resume is in progress.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/RoutineScheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // End and Clear free a task's coroutine frame by assigning an empty Routine, which gets
    // destroyed here.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  // A nested routine hands control straight back to the one awaiting it.
  if (auto continuation = finished.promise().continuation) return continuation;
  // A root routine has no continuation, so control returns to the resume() call in
  // RoutineScheduler::Resume.
  return std::noop_coroutine();
}

// Starts the inner routine in place of the outer one. The inner promise gets the same task, so a
// wait inside it is recorded there, and the outer handle as the continuation to return to when it
// finishes.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle outer) noexcept {
  inner.promise().task = outer.promise().task;
  inner.promise().continuation = outer;
  return inner;
}

void Routine::NestedAwaiter::await_resume() {
  // An exception from the inner routine surfaces at the outer one's co_await, where it can be
  // caught; uncaught, it travels outwards until Resume logs it.
  if (inner && inner.promise().error) std::rethrow_exception(inner.promise().error);
}

namespace {

Routine::WaitAwaiter Timed(detail::Wait::Kind kind, float seconds) {
  detail::Runtime& runtime = detail::CurrentRuntime();
  // The wait ends at an absolute time on the clock of its kind: 0.5 seconds asked for at game time
  // 10 gives until = 10.5. IsDue must compare against the same clock.
  const double now = kind == detail::Wait::Kind::GameTime ? runtime.time : Time::realtimeSinceStartupAsDouble();
  return {{.kind = kind, .until = now + seconds}};
}

}  // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
  return Timed(detail::Wait::Kind::GameTime, wait.seconds);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
  return Timed(detail::Wait::Kind::RealTime, wait.seconds);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
  // WaitUntil and WaitWhile share one kind and differ only in the predicate result that ends the
  // wait.
  return {{.kind = detail::Wait::Kind::Until, .predicate = std::move(wait.predicate), .resumeWhen = true}};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile wait) {
  return {{.kind = detail::Wait::Kind::Until, .predicate = std::move(wait.predicate), .resumeWhen = false}};
}

bool Routine::WaitAwaiter::await_ready() {
  // A condition that already holds lets the routine go on in the same frame.
  return wait.kind == detail::Wait::Kind::Until && (!wait.predicate || wait.predicate() == wait.resumeWhen);
}

void Routine::WaitAwaiter::await_suspend(Handle waiting) {
  detail::RoutineTask* task = waiting.promise().task;
  PH_ASSERT(task, "a routine must be started with StartCoroutine before it can wait");
  task->wait = std::move(wait);
  // The innermost suspended routine is the one to resume; the outer ones go on through their
  // continuations.
  task->leaf = waiting;
  task->suspendedFrame = detail::CurrentRuntime().frameCount;
}

bool Coroutine::IsRunning() const {
  // A handle may be asked when there is no current runtime, and then reads as not running.
  const detail::Runtime* runtime = detail::TryCurrentRuntime();
  return runtime && id != 0 && detail::RoutineScheduler::IsRunning(*runtime, id);
}

namespace detail {
namespace {

Component* OwnerOf(const RoutineTask& task) { return static_cast<Component*>(Resolve(task.owner)); }

bool IsDue(const Runtime& runtime, const RoutineTask& task, bool endOfFrame) {
  // The end-of-frame pass ignores suspendedFrame, so a routine that began this wait earlier in the
  // frame resumes in the same frame.
  if (endOfFrame) return task.wait.kind == Wait::Kind::EndOfFrame;
  if (task.wait.kind == Wait::Kind::EndOfFrame) return false;
  // Nothing resumes in the frame it suspended in, except at the end of that frame.
  if (task.suspendedFrame >= runtime.frameCount) return false;
  switch (task.wait.kind) {
    case Wait::Kind::NextFrame:
      return true;
    case Wait::Kind::GameTime:
      return runtime.time >= task.wait.until;
    case Wait::Kind::RealTime:
      return Time::realtimeSinceStartupAsDouble() >= task.wait.until;
    case Wait::Kind::Until:
      return !task.wait.predicate || task.wait.predicate() == task.wait.resumeWhen;
    case Wait::Kind::EndOfFrame:
      return false;
  }
  return false;
}

}  // namespace

// May be called twice for one task: the stopped flag makes sure the owner's count drops once, and
// an owner already retired resolves to null and is skipped.
void RoutineScheduler::End(RoutineTask& task) {
  if (!task.stopped) {
    task.stopped = true;
    if (Component* owner = OwnerOf(task)) --owner->routineCount_;
  }
  // A routine that stops itself is still executing in its frame, so the frame can't be freed yet;
  // Resume calls End again once it has yielded. Clearing the wait also releases whatever its
  // predicate captured.
  if (!task.running) {
    task.wait = {};
    task.root = Routine();
  }
}

void RoutineScheduler::Compact(Runtime& runtime) {
  // Erasing during a walk would shift the indexes Run is using and could free a task that a Resume
  // further up the stack still refers to.
  if (runtime.routineWalkDepth > 0) return;
  std::erase_if(runtime.tasks, [](const std::unique_ptr<RoutineTask>& task) { return task->stopped && !task->running; });
}

void RoutineScheduler::Resume(Runtime& runtime, RoutineTask& task) {
  ++runtime.routineWalkDepth;
  task.running = true;
  task.leaf.resume();
  task.running = false;
  // The root decides whether the task is finished, since leaf may have been changed by a wait
  // during the resume. Only an error that no outer routine caught reaches the root's promise.
  if (task.root.IsDone()) {
    if (auto error = task.root.handle_.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in a routine: ") + e.what());
      } catch (...) {
        Debug::LogError("Exception in a routine.");
      }
    }
    End(task);
  } else if (task.stopped) {
    // The routine was stopped while it ran and has now yielded, so this second End frees its
    // frame.
    End(task);
  }
  --runtime.routineWalkDepth;
}

Coroutine RoutineScheduler::Start(Runtime& runtime, Component& owner, Routine routine) {
  // The empty Coroutine has id 0, which IsRunning and StopCoroutine treat as no routine.
  if (!routine.IsValid() || routine.IsDone()) return {};
  if (!owner.IsAlive() || owner.destroying_ || !owner.gameObject().activeInHierarchy() ||
      owner.gameObject().isBeingDestroyed()) {
    Debug::LogWarning("Routine not started: its owner is inactive or destroyed.");
    return {};
  }
  auto task = std::make_unique<RoutineTask>();
  task->id = runtime.nextTaskId++;
  task->owner = owner.Id();
  // The handle must be read before the move into root, which leaves routine empty. The promise
  // needs its task before the first resume, because await_suspend asserts on it.
  task->leaf = routine.handle_;
  routine.handle_.promise().task = task.get();
  task->root = std::move(routine);
  task->suspendedFrame = runtime.frameCount;
  RoutineTask& started = *task;
  runtime.tasks.push_back(std::move(task));
  // Counted before the first resume, as a routine that finishes without waiting is ended, and
  // uncounted, inside Resume.
  ++owner.routineCount_;
  if (Lifecycle::IsPendingBuild(owner, runtime)) ++runtime.pendingRoutines;
  Resume(runtime, started);
  // The id is copied out first because Compact frees the task if it has already finished.
  const Coroutine result{started.id};
  Compact(runtime);
  return result;
}

void RoutineScheduler::Stop(Runtime& runtime, std::uint64_t id) {
  for (auto& task : runtime.tasks) {
    if (task->id == id) {
      End(*task);
      break;
    }
  }
  Compact(runtime);
}

void RoutineScheduler::StopAll(Runtime& runtime, Component& owner) {
  const ObjectId ownerId = owner.Id();
  for (auto& task : runtime.tasks)
    if (task->owner == ownerId && !task->stopped) End(*task);
  Compact(runtime);
}

void RoutineScheduler::Run(Runtime& runtime, bool endOfFrame) {
  // Held for the whole loop, so a Stop or Start called from a resumed routine can't erase entries
  // under the index.
  ++runtime.routineWalkDepth;
  // Routines started during the walk are appended and seen too; their suspend frame keeps them waiting.
  for (std::size_t i = 0; i < runtime.tasks.size(); ++i) {
    // Tasks are held by unique_ptr, so this reference survives the vector growing while the
    // routine runs.
    RoutineTask& task = *runtime.tasks[i];
    if (task.stopped || task.running) continue;
    if (IsDue(runtime, task, endOfFrame)) Resume(runtime, task);
  }
  --runtime.routineWalkDepth;
  Compact(runtime);
}

void RoutineScheduler::Clear(Runtime& runtime) {
  for (auto& task : runtime.tasks) {
    task->stopped = true;
    task->root = Routine();
  }
  runtime.tasks.clear();
}

// A stopped task may stay in the list until the next Compact, so being found is not enough; an id
// no longer listed has ended.
bool RoutineScheduler::IsRunning(const Runtime& runtime, std::uint64_t id) {
  for (const auto& task : runtime.tasks)
    if (task->id == id) return !task->stopped;
  return false;
}

}  // namespace detail
}  // namespace engine
