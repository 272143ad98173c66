/*
 * Builds the advert card and runs its countdown. Show starts the count, Update lowers it, and the
 * card raises events for its end, its close button and a tap. It does not hide itself at the end;
 * whoever listens calls Hide.
 */
#include "services/standin/AdCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "services/standin/CardWidgets.h"

namespace Ryzo::Scripts::Services {
namespace {

constexpr engine::Color kBackdrop{0.06f, 0.06f, 0.09f, 1.0f};
constexpr engine::Color kPoster{0.16f, 0.28f, 0.55f, 1.0f};
constexpr engine::Color kCloseButton{0.3f, 0.3f, 0.34f, 1.0f};

}  // namespace

AdCard& AdCard::Create(engine::Transform& parent) {
  const auto [card, back] = CreateCard<AdCard>("Advert Card", parent, kBackdrop);

  AddCardLabel(back, "Title", "Advertisement", {0.0f, 330.0f}, {500.0f, 60.0f}, 40.0f);
  // The poster: tapping the advert itself is a click.
  engine::Button& poster = AddCardButton(back, "Your game here", {0.0f, -10.0f}, {440.0f, 520.0f}, kPoster, 40.0f);
  // card refers to the component itself, not a local copy, so the listener can use it after Create
  // returns.
  poster.onClick.AddListener(card, [&card] { card.onClicked.Invoke(); });
  card._byline = &AddCardLabel(back, "Byline", "", {0.0f, -320.0f}, {500.0f, 40.0f}, 22.0f);
  card._countdown = &AddCardLabel(back, "Countdown", "", {-200.0f, 420.0f}, {100.0f, 60.0f}, 36.0f);
  engine::Button& close = AddCardButton(back, "Close", {190.0f, 420.0f}, {130.0f, 64.0f}, kCloseButton);
  close.onClick.AddListener(card, [&card] {
    if (card.IsShowing()) card.onClosed.Invoke();
  });
  return card;
}

void AdCard::Show(float seconds, const std::string& by) {
  _secondsLeft = seconds;
  _running = true;
  if (_byline) _byline->SetText("A stand-in advert from " + by);
  gameObject().SetActive(true);
  Refresh();
}

void AdCard::Hide() {
  _running = false;
  gameObject().SetActive(false);
}

bool AdCard::IsShowing() const { return gameObject().activeInHierarchy(); }

void AdCard::Update() {
  if (!_running) return;
  // Unscaled, because the card's GameHold sets the time scale to 0.
  _secondsLeft -= engine::Time::unscaledDeltaTime();
  Refresh();
  if (_secondsLeft > 0.0f) return;
  // Cleared before the event, so it is raised once per count and a listener may call Show again.
  _running = false;
  onFinished.Invoke();
}

void AdCard::Refresh() {
  // Rounds up, so 0 appears only at the end: 4.2 shows 5, 0.3 shows 1, and an overshoot to -0.02
  // is clamped to 0.
  if (_countdown) _countdown->SetText(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, _secondsLeft)))));
}

}  // namespace Ryzo::Scripts::Services
