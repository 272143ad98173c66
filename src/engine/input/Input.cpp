/*
 * Hands out the InputState stored inside the current Application's runtime.
 */
#include "engine/input/Input.h"

#include "engine/core/detail/Runtime.h"

namespace engine {

InputState& Input::state() { return detail::CurrentRuntime().input; }

}  // namespace engine
