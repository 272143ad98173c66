/*
 * Lists the selectable elements on the picture and picks the ones a path names. VisibleElements
 * walks each root canvas, drops what is hidden, and describes the rest in reference-frame
 * coordinates, keeping elements that cannot be pressed but marking them so. Find filters that list
 * by the last part of the path and ranks the matches by how far up the tree the outer parts are
 * found. Nothing is cached, so a result describes the moment of the call.
 */
#include "app/drive/ElementFinder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <span>

#include "app/drive/DriveScript.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "toolkit/ui/VelBaseUI.h"

namespace app::drive {
namespace {

using engine::SceneObject;

// A transparent group or one that lets presses through hides what is below it from a person's finger.
bool GroupsShow(const SceneObject& object) {
  float alpha = 1;
  for (const SceneObject* node = &object; node; node = node->parent()) {
    bool stop = false;
    for (const engine::CanvasGroup* group : node->GetComponents<engine::CanvasGroup>()) {
      if (!group->enabled()) continue;
      // Alphas multiply up the tree: two groups at 0.5 give 0.25, still visible, while a single 0
      // hides everything below it.
      alpha *= group->alpha;
      if (!group->blocksRaycasts) return false;
      stop = stop || group->ignoreParentGroups;
    }
    // Tested after all groups of this object are counted, so a group that ignores its parents
    // still applies its own alpha and blocking.
    if (stop) break;
  }
  return alpha > 0;
}

// An object counts as within itself, so a press that hits the element's own graphic passes too.
bool IsWithin(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* node = &object; node; node = node->parent())
    if (node == &ancestor) return true;
  return false;
}

// A press at the point lands on the element rather than on something drawn over it, and something
// routes presses now (screens switch that off while a list glides).
bool Reaches(const SceneObject& object, glm::vec2 screenPoint) {
  if (!engine::EventSystem::current()) return false;
  const engine::Graphic* top = engine::EventSystem::RaycastTop(screenPoint);
  // The topmost graphic is often a child, such as the text on a button; a hit anywhere in the
  // element's subtree counts as reaching it.
  return top && IsWithin(top->gameObject(), object);
}

std::string Label(const SceneObject& object) {
  const engine::Text* text = object.GetComponentInChildren<engine::Text>();
  return text ? text->text() : std::string();
}

std::string OwningScreen(const SceneObject& object) {
  const auto* screen = object.GetComponentInParent<Vel_Package::VelBaseUI>(true);
  return screen ? screen->ScreenName() : std::string();
}

// Pixel rectangles have y going up from the bottom, reference ones y going down from the top, so
// the top edge is measured from the screen height. On a 1080x1920 screen, x 200, y 1720, width
// 300, height 100 has its top 1920 - 1820 = 100 pixels down and becomes 100, 50, 150, 50.
engine::Rect ToReference(const engine::Rect& pixels) {
  const glm::vec2 scale = DriveScript::kReferenceSize / engine::Screen::size();
  const float top = static_cast<float>(engine::Screen::height()) - pixels.yMax();
  return {pixels.x * scale.x, top * scale.y, pixels.width * scale.x, pixels.height * scale.y};
}

void VisitActive(const SceneObject& object, const std::function<void(const SceneObject&)>& visit) {
  // An inactive object ends the walk for its whole subtree.
  if (!object.activeInHierarchy()) return;
  visit(object);
  for (int i = 0; i < object.childCount(); ++i) VisitActive(object.GetChild(i), visit);
}

bool Matches(const DriveElement& element, std::string_view name) {
  // The check for an empty label keeps elements without text from matching an empty name.
  return element.name == name || (!element.label.empty() && element.label == name);
}

// An active object at or below root named name, or with a text reading it.
bool Holds(const SceneObject& root, std::string_view name) {
  bool found = false;
  VisitActive(root, [&](const SceneObject& object) {
    if (found) return;
    if (object.name() == name) found = true;
    for (const engine::Text* text : object.GetComponents<engine::Text>())
      if (text->enabled() && text->text() == name) found = true;
  });
  return found;
}

// Cuts the path at each slash and always returns at least one part, which Find relies on when it
// takes the last one: "A/B" gives "A" and "B", "B" gives "B", and an empty path one empty part.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

// Levels climbed from the element to the nearest ancestor holding each outer part of the path in turn;
// none when some part is held by no ancestor.
std::optional<int> Distance(const SceneObject& element, std::span<const std::string_view> outer) {
  // Outer parts are taken from the innermost outwards, and each climbs at least one level. For
  // A/B/C, if the parent of C holds B and the grandparent holds A, the distance is 2; a path of
  // one part gives 0.
  const SceneObject* scope = &element;
  int climbed = 0;
  for (auto part = outer.rbegin(); part != outer.rend(); ++part) {
    do {
      scope = scope->parent();
      ++climbed;
    } while (scope && !Holds(*scope, *part));
    if (!scope) return std::nullopt;
  }
  return climbed;
}

}  // namespace

std::vector<DriveElement> ElementFinder::VisibleElements() {
  std::vector<DriveElement> elements;
  const engine::Rect picture{0, 0, engine::Screen::size().x, engine::Screen::size().y};
  for (const engine::Canvas* canvas : engine::Canvas::AllRootCanvases()) {
    VisitActive(canvas->gameObject(), [&](const SceneObject& object) {
      for (engine::Selectable* selectable : object.GetComponents<engine::Selectable>()) {
        if (!selectable->isActiveAndEnabled()) continue;
        const auto* rect = dynamic_cast<const engine::RectTransform*>(&object.transform());
        if (!rect) continue;
        const engine::Rect pixels = rect->WorldRect();
        // The centre decides, because that is where a press goes: an element half off the picture
        // is kept while its centre is inside.
        if (!picture.Contains(pixels.center()) || !GroupsShow(object)) continue;
        elements.push_back({.selectable = engine::Ref<engine::Selectable>(selectable),
                            .name = object.name(),
                            .label = Label(object),
                            .rect = ToReference(pixels),
                            .interactable = selectable->IsInteractable() && Reaches(object, pixels.center()),
                            .screen = OwningScreen(object)});
      }
    });
  }
  return elements;
}

// Keeps the matches at the smallest distance and returns all that tie, leaving the caller to
// refuse an ambiguous name. With distances 3, 2, 2 the first is dropped when the second arrives
// and the last two are returned. A name without a slash puts every match at distance 0.
std::vector<DriveElement> ElementFinder::Find(std::string_view path) {
  const std::vector<std::string_view> parts = Split(path);
  const std::span<const std::string_view> outer(parts.data(), parts.size() - 1);
  std::vector<DriveElement> found;
  int nearest = std::numeric_limits<int>::max();
  for (DriveElement& element : VisibleElements()) {
    if (!element.interactable || !Matches(element, parts.back())) continue;
    const auto distance = Distance(element.selectable->gameObject(), outer);
    if (!distance || *distance > nearest) continue;
    if (*distance < nearest) found.clear();
    nearest = *distance;
    found.push_back(std::move(element));
  }
  return found;
}

nlohmann::json ElementFinder::ToJson(const std::vector<DriveElement>& elements) {
  // Computed in double so that the JSON shows 12.3 and not the long tail of a widened float.
  auto tenth = [](float value) { return std::round(value * 10.0) / 10.0; };
  nlohmann::json out = nlohmann::json::array();
  for (const DriveElement& e : elements)
    out.push_back({{"name", e.name},
                   {"label", e.label},
                   {"rect", {tenth(e.rect.x), tenth(e.rect.y), tenth(e.rect.width), tenth(e.rect.height)}},
                   {"interactable", e.interactable},
                   {"screen", e.screen}});
  return out;
}

std::string ElementFinder::Describe(const std::vector<DriveElement>& elements) {
  std::string out;
  for (const DriveElement& e : elements) {
    if (!out.empty()) out += ", ";
    out += e.name;
    // The label is added only when it tells more than the name does.
    if (!e.label.empty() && e.label != e.name) out += " (\"" + e.label + "\")";
    if (!e.interactable) out += " [not interactable]";
  }
  return out.empty() ? "none" : out;
}

}  // namespace app::drive
