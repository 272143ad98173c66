// The full version made playable from wherever it is, in the order and with the bar of the loading
// screen: downloaded, then opened and loaded from its archive, or refused with the line that says why.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/FullSongLoader.h"
#include "audio/FuncContentArchive.h"
#include "common/RawServer.h"
#include "engine/net/Reachability.h"
#include "game/audio/CatalogueFixture.h"
#include "game/audio/SongServer.h"

namespace {

using audiotest::CatalogueTest;
using audiotest::ContentFile;
using Ryzo::Scripts::Audio::FullSongBudget;
using Ryzo::Scripts::Audio::FullSongLoader;
using Ryzo::Scripts::Audio::FuncContentArchive;
using Ryzo::Scripts::Audio::SongDescription;
using Ryzo::Scripts::Audio::SongInfo;

// The asset ID doubles as the file name of the archive and as the base name of the content files.
constexpr const char* kLemon = "Lemon Daydream - Mira Vale";
// The loading screen's own split of its bar.
constexpr FullSongBudget kLoadingScreen{.resourceEnd = 0.75f,
                                        .archive = {0, 0.5f, 0.75f},
                                        .download = {0, 0.45f},
                                        .downloadedArchive = {0.45f, 0.55f, 0.75f}};

struct Outcome {
  std::vector<std::string> lines;
  std::vector<float> fills;
  // Empty until onDone runs, which tells a load still under way from one that was refused.
  std::optional<bool> playable;
  std::string message;
  // The callbacks write through this, so the Outcome has to stay where it is while a load can
  // still report.
  FullSongLoader::Callbacks Callbacks() {
    return {.onStatus = [this](const std::string& line) { lines.push_back(line); },
            .onProgress = [this](float fill) { fills.push_back(fill); },
            .onDone =
                [this](bool ok, const std::string& text) {
                  playable = ok;
                  message = text;
                }};
  }
  // Exact comparison of floats works here because the loader is expected to report the budget's
  // own values at the end of a stage, not sums that come close to them.
  bool Reached(float fill) const { return std::find(fills.begin(), fills.end(), fill) != fills.end(); }
};

class FullSongLoaderTest : public CatalogueTest {
 protected:
  // The reachability override and the download limits are static and outlive the fixture, so both
  // are put back for the tests that follow.
  ~FullSongLoaderTest() override {
    engine::Reachability::SetOverride(std::nullopt);
    FuncContentArchive::SetDownloadLimits({});
  }
  std::shared_ptr<SongInfo> Lemon(const std::string& folder) { return LemonAt(server.Base(folder)); }
  std::shared_ptr<SongInfo> LemonAt(const std::string& base) {
    SongDescription description{.assetID = kLemon, .songName = "Lemon Daydream", .author = "Mira Vale"};
    description.SetupPathURL(base);
    return Song(description);
  }
  Outcome Load(const std::shared_ptr<SongInfo>& song) {
    Outcome outcome;
    FullSongLoader::Load(song, outcome.Callbacks(), kLoadingScreen);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // After a timeout playable is still empty, and the callers' comparisons with true or false
    // fail too.
    EXPECT_TRUE(RunUntil([&] { return outcome.playable.has_value(); }));
    return outcome;
  }
  audiotest::SongServer server;
};

TEST_F(FullSongLoaderTest, ASongOfTheServerIsDownloadedThenLoadedAlongTheLoadingScreensBar) {
  server.Put(std::string("songs/") + kLemon + ".txt", ContentFile(std::string(kLemon) + ".txt"));
  auto song = Lemon("songs/");
  const Outcome first = Load(song);
  ASSERT_EQ(first.playable, true) << first.message;
  EXPECT_EQ(first.lines, (std::vector<std::string>{"Downloading", "Loading Audio", "Loading Audio Done!"}));
  // The stages share one rising bar: the download fills 0 to 0.45, opening the archive goes on to
  // 0.55 and loading it ends at 0.75. A stage that started again from 0 would break the order.
  EXPECT_TRUE(std::is_sorted(first.fills.begin(), first.fills.end()));
  for (float step : {0.55f, 0.75f}) EXPECT_TRUE(first.Reached(step)) << step;
  EXPECT_TRUE(song->IsFullSongPlayable());

  // The same SongInfo is used again, since it is the object that holds the loaded audio and beat
  // map.
  const Outcome again = Load(song);
  EXPECT_EQ(again.playable, true) << "in memory now: at once";
  EXPECT_TRUE(again.lines.empty());
  EXPECT_EQ(again.fills, std::vector<float>{0.75f}) << "straight to the end of the song's share of the bar";
}

TEST_F(FullSongLoaderTest, AFailedDownloadSaysWhetherTheNetworkOrTheServerIsAtFault) {
  struct Case {
    engine::NetworkReachability network;
    const char* line;
  };
  // Both cases ask for the same missing song and differ just in the override, so the line must
  // follow from reachability and not from how the transfer failed.
  for (const Case& c : {Case{engine::NetworkReachability::NotReachable, "Connect to Internet, Please!"},
                        Case{engine::NetworkReachability::ReachableViaLocalAreaNetwork, "Oops!...Server Error"}}) {
    engine::Reachability::SetOverride(c.network);
    const Outcome outcome = Load(Lemon("missing/"));
    EXPECT_EQ(outcome.playable, false);
    EXPECT_EQ(outcome.message, c.line);
    // The reason goes out twice, as the last status line and as the text of onDone.
    EXPECT_EQ(outcome.lines.back(), c.line);
    EXPECT_FALSE(std::filesystem::exists(ArchiveFile(kLemon)));
  }
}

TEST_F(FullSongLoaderTest, AServerDrippingBytesIsGivenUpAtTheMinimumRateWithTheServersLine) {
  // A byte every few milliseconds: never still long enough for the stall limit.
  testing_net::RawServer drip([](testing_net::RawConnection& connection) {
    // Announces far more than will arrive: at one byte per 5 ms or slower, 2,000,000 bytes would
    // take about 10,000 seconds.
    if (!connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\n")) return;
    // Ends when the client hangs up and Send fails, or when Wait returns false.
    while (connection.Send("d") && connection.Wait(0.005)) {
    }
  });
  // The drip brings at most 200 bytes a second, so about 80 in the 0.4 second window, where the
  // minimum rate asks for 2000. The limits must be set before the load starts its download.
  FuncContentArchive::SetDownloadLimits({.minBytesPerSecond = 5000, .rateWindowSeconds = 0.4f});
  engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  const Outcome outcome = Load(LemonAt(drip.Url("/songs/")));
  EXPECT_EQ(outcome.playable, false);
  EXPECT_EQ(outcome.message, "Oops!...Server Error");
  EXPECT_EQ(outcome.lines, (std::vector<std::string>{"Downloading", "Oops!...Server Error"}));
  EXPECT_EQ(folder.List("Music Game"), std::vector<std::string>{});
}

TEST_F(FullSongLoaderTest, AnArchiveGoneOrDamagedEndsTheLoadInsteadOfLeavingItWaiting) {
  auto song = Lemon("songs/");
  WriteArchive(kLemon, "not an archive");
  // Makes the song note its archive as present, so the load goes to the file and not to the
  // server. The message tells the two ways apart: a failed download would end with the server's
  // line, not "File Error!".
  song->CheckAvailable();
  std::filesystem::remove(ArchiveFile(kLemon));  // gone after the start-up check
  const Outcome gone = Load(song);
  EXPECT_EQ(gone.playable, false);
  EXPECT_EQ(gone.message, "File Error!");

  WriteArchive(kLemon, "not an archive");
  // The song has to look again now that a file is back, or the load would not try to open it.
  song->CheckAvailable();
  const Outcome damaged = Load(song);
  EXPECT_EQ(damaged.playable, false);
  EXPECT_EQ(damaged.message, "File Error!");
  EXPECT_FALSE(std::filesystem::exists(ArchiveFile(kLemon))) << "deleted, so the next attempt downloads it";
}

TEST_F(FullSongLoaderTest, ABuiltInSongWithoutItsResourcesNamesTheMissingFile) {
  // A built-in song has nothing to download, so the refusal carries the path of the resource
  // instead of a line about the network.
  const Outcome missing = Load(Song({.assetID = "Ghost - Nobody", .isBuiltin = true}));
  EXPECT_EQ(missing.playable, false);
  EXPECT_NE(missing.message.find("Music/Ghost - Nobody.txt"), std::string::npos) << missing.message;

  const Outcome builtIn = Load(Song({.assetID = "Rainy Tram - Lo Juniper", .isBuiltin = true}));
  EXPECT_EQ(builtIn.playable, true) << builtIn.message;
  EXPECT_EQ(builtIn.fills.back(), 0.75f);
  // Loading from the resources may use the bar up to resourceEnd, and no value may go past it.
  for (float fill : builtIn.fills) EXPECT_LE(fill, 0.75f);
}

}  // namespace

TEST_F(FullSongLoaderTest, OnlyTheVersionsLoadedLastKeepTheirAudioWhileBeatMapsStay) {
  std::vector<std::shared_ptr<SongInfo>> songs;
  for (const char* id : {"Glass Horizon - Voltmere", "Rainy Tram - Lo Juniper", "Copper Roads - The Fennick Brothers"})
    songs.push_back(Song({.assetID = id, .songName = id, .isBuiltin = true}));
  ASSERT_EQ(Load(songs[0]).playable, true);
  // A strong reference, which keeps the clip alive after the song itself has dropped it.
  const auto playing = songs[0]->ClipFullSong();  // as a run's voice holds it
  ASSERT_EQ(Load(songs[1]).playable, true);
  // A weak reference, so the test can watch this clip being freed without keeping it alive itself.
  const std::weak_ptr<const engine::AudioClip> idle = songs[1]->ClipFullSong();
  ASSERT_EQ(Load(songs[2]).playable, true);
  // The expectations below fit a limit of two with three songs loaded. Another limit stops the
  // build here and asks for the test to be reworked.
  static_assert(SongInfo::kHeldVersions == 2);

  EXPECT_FALSE(songs[0]->IsFullSongPlayable()) << "the oldest lets go of its audio";
  EXPECT_NE(songs[0]->RawDataFullSong(), nullptr) << "but keeps its beat map";
  EXPECT_GT(playing->samples(), 0) << "a voice still playing it keeps it";
  EXPECT_TRUE(songs[1]->IsFullSongPlayable());
  EXPECT_TRUE(songs[2]->IsFullSongPlayable());

  // Played again, it loads again, and the one now oldest goes, its clip freed with nobody playing it.
  const Outcome again = Load(songs[0]);
  EXPECT_EQ(again.playable, true);
  // The song goes through a whole load again, although its beat map was kept and its old clip is
  // still held by playing.
  EXPECT_EQ(again.lines, (std::vector<std::string>{"Loading Audio", "Loading Audio Done!"}));
  // The loads ran 0, 1, 2, 0. The third pushed out song 0, and the fourth pushes out song 1,
  // leaving 2 and 0.
  EXPECT_FALSE(songs[1]->IsFullSongPlayable());
  EXPECT_TRUE(idle.expired());
}
