#pragma once
// What a reward gives and how it is obtained.

namespace Ryzo::Scripts::Reward {

enum class RewardType { Coin = 0 };

enum class RewardGetType {
  Gift = 0,  // collected directly
  ADS = 1,   // after a rewarded advert watched to its end
  Coin = 2,  // listed with its amount; no way to collect it
  Free = 3,  // collected directly
};

}  // namespace Ryzo::Scripts::Reward
