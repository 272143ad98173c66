// `pulsehop` / `pulsehop game`: the game itself. Until the menus exist it opens a run of the selected song
// at once, as `play` does; without --song that is the song a first start selects.
#include <filesystem>
#include <string>
#include <vector>

#include "app/Command.h"
#include "app/CommandLine.h"
#include "engine/storage/Resources.h"
#include "manager/GamePrefConfigs.h"

namespace {

int RunGame(std::span<const std::string> args) {
  app::CommandLine line(args, {"song", "theme", "bot", "window", "screenshot", "at", "seed", "assets", "data-dir"});
  std::vector<std::string> forwarded(args.begin(), args.end());
  if (line.Ok() && !line.Value("song")) {
    const std::filesystem::path assets = line.Value("assets").value_or(PH_SOURCE_ASSETS);
    engine::Resources::SetRoots({assets, PH_BUILD_ASSETS});
    forwarded.insert(forwarded.end(), {"--song", Ryzo::Scripts::Manager::GamePrefConfigs::Get().PlayingSong()});
  }
  for (const auto& command : app::Commands())
    if (command.name == "play") return command.run(forwarded);
  return 1;
}

}  // namespace

PH_COMMAND(.name = "game", .summary = "start the game (the default)",
           .usage = "usage: pulsehop [game] [--song ID] [play options]\n\n"
                    "Starts the game: a run of the selected song opens at once (the options are those of\n"
                    "pulsehop play; without --song it is the song a first start selects).",
           .run = RunGame);
