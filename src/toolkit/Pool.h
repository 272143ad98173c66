#pragma once
// One kind of pooled object: its tag, the template copies are made from, and how many copies to make at
// a time (at start, and again whenever the pool runs dry).
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace Vel_Package {

struct Pool {
  std::string tag;
  engine::Template<engine::SceneObject> prefab;
  int size = 0;  // copies per fill
};

}  // namespace Vel_Package
