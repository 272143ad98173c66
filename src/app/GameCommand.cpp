// `pulsehop` / `pulsehop game`: the game itself. Until the menus exist it opens a run of the selected song
// at once, as `play` does; without --song that is the song a first start selects.
#include <string>
#include <vector>

#include "app/Command.h"
#include "app/CommandLine.h"
#include "app/RunFolders.h"
#include "app/drive/DriveSession.h"
#include "manager/GamePrefConfigs.h"

namespace {

int RunGame(std::span<const std::string> args) {
  app::CommandLine line(args, {"song", "theme", "bot", "window", "screenshot", "at", "seed", "assets", "data-dir",
                                 "content-url", "drive", "trace", "safe-area"});
  std::vector<std::string> forwarded(args.begin(), args.end());
  if (line.Ok() && !line.Value("song")) {
    app::UseAssetFolders(line);
    forwarded.insert(forwarded.end(), {"--song", Ryzo::Scripts::Manager::GamePrefConfigs::Get().PlayingSong()});
  }
  for (const auto& command : app::Commands())
    if (command.name == "play") return command.run(forwarded);
  return 1;
}

}  // namespace

PH_COMMAND(.name = "game", .summary = "start the game (the default)",
           .usage = std::string("usage: pulsehop [game] [--song ID] [--drive SCRIPT|-] [--trace FILE] [--bot MODE]\n"
                                "                [--safe-area L,T,R,B] [play options]\n\n"
                                "Starts the game: a run of the selected song opens at once (the options are those of\n"
                                "pulsehop play; without --song it is the song a first start selects).\n"
                                "--bot perfect|sloppy|miss-at=N puts the autoplay bot on every run the game starts.\n\n") +
                    app::drive::DriveSession::kHelp,
           .run = RunGame);
