// `pulsehop` / `pulsehop game`: the game itself.
#include <cstdio>

#include "app/Command.h"

PH_COMMAND(.name = "game", .summary = "start the game (the default)",
           .usage = "usage: pulsehop [game] [--data-dir DIR] [--assets DIR] [--seed N]\n\nStarts the game.",
           .run = [](std::span<const std::string>) {
             std::printf("pulsehop: there is nothing to play yet.\n");
             return 0;
           });
