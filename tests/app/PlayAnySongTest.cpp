// `pulsehop play --song ID` plays any song of the catalogue: built in, laid over the shipped data with
// --assets, on the device, or downloaded first from --content-url with a progress line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ProcessRun.h"
#include "engine/storage/TestFolder.h"
#include "game/audio/SongServer.h"

namespace {

namespace fs = std::filesystem;
using testing_process::Describe;
using testing_process::Outcome;
using testing_storage::ReadFile;

constexpr const char* kLemon = "Lemon Daydream - Mira Vale";  // downloadable, not built in
// The bytes C3 A9 are é in UTF-8. A hex escape takes in every hex digit that follows it, so the
// space after \xA9 is what ends it here.
constexpr const char* kCafe = "Caf\xC3\xA9 Noir - Duo";

// The search resumes one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa". The tests use it to tell a complaint printed once from one repeated.
int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// GoogleTest builds a fresh fixture for each test, so downloads kept by one test are not there for
// the next. Within a test, successive Play calls share the data folder, which the replay from the
// device relies on.
class PlayAnySongTest : public ::testing::Test {
 protected:
  PlayAnySongTest() {
    // The last argument 0 keeps a driver already chosen in the environment. It is set before the
    // first child starts, so that the child inherits it.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  // A second of the song's run on the simulated clock, with the data folder of this test.
  Outcome Play(const std::string& song, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{"play",
                                       "--song",
                                       song,
                                       "--seed",
                                       "1",
                                       "--data-dir",
                                       data.string(),
                                       "--screenshot",
                                       (folder / "shot.png").string(),
                                       "--at",
                                       "1"};
    // The extra options go after the fixed ones, so a test adds just what it is about, such as
    // --content-url or --assets.
    arguments.insert(arguments.end(), more.begin(), more.end());
    Outcome run = testing_process::RunPulsehop(arguments);
    // GTEST_SKIP returns from the function it stands in, and this one has to return an Outcome. So
    // the flag is set here and the test checks it after the call, before judging the status.
    if (run.status != 0 && run.err.find("no window") != std::string::npos) skipped = true;
    return run;
  }
  // Where a downloaded song is kept. The name has no extension here, although the server offers
  // the same song as a .txt file.
  fs::path Archive(const std::string& name) const { return data / "Music Game" / name; }

  testing_storage::TestFolder folder;
  // Built from folder, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  fs::path data = folder / "data";
  bool skipped = false;
};

TEST_F(PlayAnySongTest, ASongOfTheServerIsDownloadedWithAProgressLineThenPlaysFromTheDevice) {
  audiotest::SongServer server;
  // The path put here has to match the base address given below: Base("songs") plus the song's
  // name and ".txt".
  server.Put(std::string("songs/") + kLemon + ".txt",
             ReadFile(fs::path(PH_BUILD_ASSETS) / ".." / "content" / (std::string(kLemon) + ".txt")));
  const Outcome first = Play(kLemon, {"--content-url", server.Base("songs")});
  if (skipped) GTEST_SKIP() << "no OpenGL ES window here: " << first.err;
  ASSERT_EQ(first.status, 0) << first.err;
  // The carriage return rewrites the line in place and the percentage is padded to three places,
  // hence the spaces before 0%. The newline after 100% ends the progress line, so later output
  // starts on its own.
  EXPECT_NE(first.out.find("\rDownloading   0%"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("\rLoading Audio 100%\n"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find(std::string(kLemon) + ": "), std::string::npos) << "the run played: " << first.out;
  EXPECT_TRUE(fs::exists(Archive(kLemon)));

  // This address has no song to give, so a status of 0 shows that the copy from the first run was
  // played.
  const Outcome again = Play(kLemon, {"--content-url", "http://127.0.0.1:9/nowhere/"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out.find("Downloading"), std::string::npos) << "kept on the device: " << again.out;
}

TEST_F(PlayAnySongTest, AFailedOrDamagedDownloadSaysSoAndLeavesNothingBehind) {
  audiotest::SongServer server;
  server.Put(std::string("damaged/") + kLemon + ".txt", "not an archive at all");
  struct Case {
    std::string url;
    const char* message;
  };
  const Case cases[] = {
      {server.Base("empty"), "Server Error"},  // 404
      {"http://127.0.0.1:9/", "Connect to Internet"},
      // Never saved, so never opened: the server sent no song.
      {server.Base("damaged"), "Server Error"},
  };
  for (const Case& c : cases) {
    const Outcome run = Play(kLemon, {"--content-url", c.url});
    if (skipped) GTEST_SKIP() << "no OpenGL ES window here: " << run.err;
    EXPECT_EQ(run.status, 1) << c.url;
    // The error must say that the song could not be loaded and also give a reason: the case's own
    // message, or one of the two full sentences.
    const bool named = run.err.find("could not be loaded") != std::string::npos &&
                       (run.err.find(c.message) != std::string::npos ||
                        // without any network interface the device cannot tell the two apart
                        run.err.find("Oops!...Server Error") != std::string::npos ||
                        run.err.find("Connect to Internet, Please!") != std::string::npos);
    EXPECT_TRUE(named) << c.url << " said: " << run.err;
    // Checked after every case because they share a data folder: a file left by one would let the
    // next play from the device instead of downloading.
    EXPECT_FALSE(fs::exists(Archive(kLemon))) << c.url;
  }
}

TEST_F(PlayAnySongTest, TheContentAddressIsCheckedBeforeAnythingStarts) {
  for (const char* url : {"ftp://127.0.0.1/", "127.0.0.1:8737", "http://", "http://host/?q=", "file:///tmp/"}) {
    // Status 2 is a refused option, while a download that fails ends with 1. No skip is needed,
    // since the refusal comes before a window is opened.
    const Outcome run = Play(kLemon, {"--content-url", url});
    EXPECT_EQ(run.status, 2) << url;
    EXPECT_NE(run.err.find(std::string("--content-url ") + url), std::string::npos) << run.err;
  }
}

TEST_F(PlayAnySongTest, AnAssetsFolderOfOnlyMusicAndSongsLaysOverTheShippedData) {
  const fs::path shipped = fs::path(PH_BUILD_ASSETS) / "Music" / "Rainy Tram - Lo Juniper";
  folder.Write(fs::path("over/Music") / (std::string(kCafe) + ".txt"), ReadFile(shipped.string() + ".txt"));
  folder.Write(fs::path("over/Music") / (std::string(kCafe) + ".ogg"), ReadFile(shipped.string() + ".ogg"));
  folder.Write(fs::path("over/Songs") / (std::string(kCafe) + ".json"),
               std::string(R"({"assetID": ")") + kCafe + R"(", "songName": "Caf\u00e9 Noir", "author": "Duo",)" +
                   R"( "musicKind": "Pop", "isBuiltin": true})");
  // In the catalogue but without any music file, so asking for it gets as far as loading and fails
  // with status 1.
  folder.Write("over/Songs/Ghost - Nobody.json", R"({"assetID": "Ghost - Nobody", "isBuiltin": true})");
  folder.Write("over/Songs/Broken.json", R"({"assetID": "Bro)");
  // Valid JSON, but as a path this id would climb out of the folder, so it has to be refused by
  // name.
  folder.Write("over/Songs/Escape.json", R"({"assetID": "../../prefs", "isBuiltin": true})");
  folder.Write("over/HopConfigFields.json", R"({"type": "HopConfigFields", )");
  const std::string over = (folder / "over").string();

  struct Case {
    std::string song;
    int status;
  };
  // The shipped song is among the cases to show that the extra folder adds to the shipped data
  // instead of replacing it.
  for (const Case& c : {Case{kCafe, 0}, Case{"Rainy Tram - Lo Juniper", 0}, Case{"Ghost - Nobody", 1}}) {
    // The run's last seconds are enough to see it play.
    const std::vector<std::string> arguments{"simulate", "--song", c.song,     "--seed", "1",
                                             "--seek",   "110",    "--assets", over};
    // Run directly and not through Play: simulate needs no window, so these checks also count on a
    // machine where the play runs below are skipped.
    const Outcome run = testing_process::RunPulsehop(arguments);
    EXPECT_EQ(run.status, c.status) << Describe(arguments) << run.err;
    if (c.status != 0) {
      EXPECT_NE(run.err.find("Music/Ghost - Nobody.txt"), std::string::npos) << "names the missing file: " << run.err;
    } else {
      EXPECT_NE(run.out.find("\"state\":\"finished\""), std::string::npos) << run.out;
    }
    // The bad files must not stop the run, whichever song is asked for, and each is reported
    // exactly once.
    EXPECT_EQ(CountOf(run.err, "Songs/Broken.json"), 1) << "one line for a broken file: " << run.err;
    EXPECT_EQ(CountOf(run.err, "HopConfigFields.json"), 1) << run.err;
    EXPECT_EQ(CountOf(run.err, "Songs/Escape.json: song id \"../../prefs\" refused"), 1) << run.err;
  }

  const Outcome ghost = Play("Ghost - Nobody", {"--assets", over});
  if (skipped) GTEST_SKIP() << "no OpenGL ES window here: " << ghost.err;
  EXPECT_EQ(ghost.status, 1);
  EXPECT_NE(ghost.err.find("Music/Ghost - Nobody.txt"), std::string::npos) << "names the missing file: " << ghost.err;
  const Outcome cafe = Play(kCafe, {"--assets", over});
  EXPECT_EQ(cafe.status, 0) << cafe.err;
}

}  // namespace
