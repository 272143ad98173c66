#pragma once
// The three visual themes of a run. There is no value 0: a stored 0 means no theme was drawn yet.
namespace Ryzo::Scripts::Manager {

enum class MapType { Map1 = 1, Map2 = 2, Map3 = 3 };

}  // namespace Ryzo::Scripts::Manager
