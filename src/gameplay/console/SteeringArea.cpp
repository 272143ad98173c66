#include "gameplay/console/SteeringArea.h"

#include <algorithm>
#include <vector>

#include "engine/ui/PointerEventData.h"

namespace Ryzo::Scripts::Gameplay::Console {

namespace {
std::vector<SteeringArea*>& EnabledAreas() {
  static std::vector<SteeringArea*> areas;
  return areas;
}
}  // namespace

SteeringArea* SteeringArea::Active() { return EnabledAreas().empty() ? nullptr : EnabledAreas().back(); }

void SteeringArea::OnPointerDown(const engine::PointerEventData& data) { _pressed.insert(data.pointerId); }
void SteeringArea::OnPointerUp(const engine::PointerEventData& data) { _pressed.erase(data.pointerId); }

void SteeringArea::OnEnable() {
  std::erase(EnabledAreas(), this);
  EnabledAreas().push_back(this);
}

void SteeringArea::OnDisable() {
  std::erase(EnabledAreas(), this);
  // The dispatcher sends no up to a switched-off object; whatever was down is forgotten.
  _pressed.clear();
}

}  // namespace Ryzo::Scripts::Gameplay::Console
