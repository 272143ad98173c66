/*
 * Ties build nesting to C++ scope and lets the home of new roots be switched, both through the
 * current Runtime.
 */
#include "engine/core/Template.h"

#include <utility>

#include "engine/core/detail/Lifecycle.h"

namespace engine {

BuildScope::BuildScope() { detail::Lifecycle::BeginBuild(detail::CurrentRuntime()); }

BuildScope::~BuildScope() { detail::Lifecycle::EndBuild(detail::CurrentRuntime()); }

namespace detail {

Scene* SwapBuildTarget(Scene* scene) {
  Runtime& runtime = CurrentRuntime();
  PH_ASSERT(!scene || scene->isLoaded(), "objects can only be built into a loaded scene");
  // Handing back the old target lets callers restore it, so redirected builds can nest.
  return std::exchange(runtime.buildTarget, scene);
}

}  // namespace detail
}  // namespace engine
