#pragma once
// A list screen of the menu (the achievements, the rewards): a row per entry under a container, rows that
// enter one after another as the screen shows and leave together as it hides, and a back button. Derived
// names its rows' entry step with a static EntryDelay(int i).
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "toolkit/ui/VelBaseUI.h"
#include "toolkit/ui/VelBaseUIController.h"

namespace Ryzo::Scripts::UI {

template <class Derived, class Row>
class MenuListScreen : public Vel_Package::VelBaseUI {
 public:
  engine::Ref<engine::Transform> container;  // the rows' parent
  engine::Ref<engine::Button> backButton;

  void Show() override {
    CheckShowTemplate();
    ShowTemplate();
    ShowAnimation();
  }
  void Hide() override {
    CheckHideTemplate();
    HideTemplate();
    HideAnimation();
  }
  void ShowAnimation() {
    for (std::size_t i = 0; i < _rows.size(); ++i)
      if (_rows[i]) _rows[i]->PlayShowAnimation(Derived::EntryDelay(static_cast<int>(i)));
  }
  void HideAnimation() {
    for (const auto& row : _rows)
      if (row) row->PlayHideAnimation(0);
  }
  void OnBackButtonClick() {
    if (CanClick()) Vel_Package::VelBaseUIController::PopScreen(true, true);
  }

 protected:
  // A new row from made, last under the container, named for the trace and the driver.
  Row& AddRow(const engine::Template<Row>& made, const std::string& name) {
    Row& row = engine::Instantiate(made, container.Get());
    row.gameObject().SetName(name);
    _rows.emplace_back(&row);
    return row;
  }
  void ListenToBackButton() {
    if (backButton) backButton->onClick.AddListener(*this, [this] { OnBackButtonClick(); });
  }
  const std::vector<engine::Ref<Row>>& Rows() const { return _rows; }

 private:
  std::vector<engine::Ref<Row>> _rows;
};

}  // namespace Ryzo::Scripts::UI
