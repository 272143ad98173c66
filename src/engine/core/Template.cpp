#include "engine/core/Template.h"

#include "engine/core/detail/Lifecycle.h"

namespace engine {

BuildScope::BuildScope() { ++detail::CurrentRuntime().buildDepth; }

BuildScope::~BuildScope() {
  detail::Runtime& runtime = detail::CurrentRuntime();
  if (--runtime.buildDepth == 0) detail::Lifecycle::FlushBuild(runtime);
}

}  // namespace engine
