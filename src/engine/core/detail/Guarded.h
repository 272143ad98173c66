#pragma once
// No exception crosses the frame loop: a throwing callback or hook is logged and the frame goes on.
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

template <class F>
void Guarded(const char* callback, F&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    Debug::LogError(std::string("Exception in ") + callback + ": " + error.what());
  } catch (...) {
    Debug::LogError(std::string("Exception in ") + callback + ".");
  }
}

}  // namespace engine::detail
