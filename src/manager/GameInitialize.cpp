#include "manager/GameInitialize.h"

#include <clocale>
#include <locale>

#include "engine/core/Time.h"
#include "engine/platform/Display.h"
#include "engine/tween/TweenEngine.h"

namespace Ryzo::Scripts::Manager {

void GameInitialize::DefaultVariables() {
  // Both the C++ global locale (streams made from now on) and the C one (printf, strtod) so that saved
  // and parsed numbers read the same whatever the player's language.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_NUMERIC, "C");
  engine::Display::SetNeverSleep(true);
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
}

void GameInitialize::SetupTweens() { engine::tween::TweenEngine::Main().SetCapacity(kTweenCapacity, kSequenceCapacity); }

void GameInitialize::Init() {
  DefaultVariables();
  SetupTweens();
}

}  // namespace Ryzo::Scripts::Manager
