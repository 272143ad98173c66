#include "gameplay/player/ProgressLink.h"

namespace Ryzo::Scripts::Gameplay::Player {

namespace {
// The look every player starts with.
constexpr int kDefaultLook = 1;
}  // namespace

std::function<int()> ProgressLink::PlayerRendererID;
std::function<void()> ProgressLink::PlayVibration;
std::function<void(int)> ProgressLink::AddPerfectLandings;
std::function<void(int)> ProgressLink::SetBestScore;

void ProgressLink::Reset() {
  PlayerRendererID = [] { return kDefaultLook; };
  PlayVibration = [] {};
  AddPerfectLandings = [](int) {};
  SetBestScore = [](int) {};
}

namespace {
const bool kInstalled = (ProgressLink::Reset(), true);
}  // namespace

}  // namespace Ryzo::Scripts::Gameplay::Player
