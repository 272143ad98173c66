#pragma once
// BotPilot: puts the autoplay bot on every run the game starts, as soon as the run controller announces
// it is set up; the bot then steers through the engine's input like a player's finger. Each run's bot
// draws its own random errors (seed, seed + 1, ...), so a sloppy replay is not a copy of the last run.
#include <cstdint>
#include <memory>

#include "gameplay/bot/AutoplayBot.h"

namespace app::drive {

class BotPilot {
 public:
  BotPilot(Ryzo::Scripts::Gameplay::Bot::BotMode mode, std::uint64_t seed);
  BotPilot(const BotPilot&) = delete;
  BotPilot& operator=(const BotPilot&) = delete;

 private:
  void OnRunReady();

  Ryzo::Scripts::Gameplay::Bot::BotMode _mode;
  std::uint64_t _seed;
  // The bus listener (never removed) holds this weakly and falls silent with the pilot.
  std::shared_ptr<BotPilot*> _self;
};

}  // namespace app::drive
