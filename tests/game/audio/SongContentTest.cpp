/*
 * Drives a SongInfo directly through its ways of getting content: downloading an archive, loading
 * from that archive, and loading a built-in song from the resources. Each operation gets its own
 * Report, whose callbacks record the status lines and progress, and frames are stepped until it is
 * marked finished. A download has to be saved before the archive can be loaded, and the two share
 * one bar through the ranges passed in. The tests check the order of the reports, the exact ends
 * of the progress ranges, and whether song and file agree on what is available afterwards.
 */
#include <gtest/gtest.h>

#include "audio/ArchiveDownloader.h"
#include "audio/SongList.h"
#include "game/audio/CatalogueFixture.h"
#include "game/audio/SongServer.h"

namespace {

using audiotest::CatalogueTest;
using audiotest::ContentFile;
using audiotest::MusicFile;
using audiotest::SongServer;
using audiotest::Zip;
using Ryzo::Scripts::Audio::SongDescription;
using Ryzo::Scripts::Audio::SongInfo;

constexpr const char* kLemon = "Lemon Daydream - Mira Vale";

// What a load or download reported, in order: "start:<text>", progress values, "finish:<text>".
struct Report {
  std::vector<std::string> steps;
  // Kept apart from steps because the number of progress values depends on how many frames a load
  // takes, while the steps can be compared exactly.
  std::vector<float> progress;
  // Set by both Finish and Saved, so a Report should serve one operation, or a wait could end on
  // an earlier result.
  bool finished = false;
  // This and the other callbacks hold a pointer to the Report, which must outlive the operation it
  // listens to.
  SongInfo::StatusCallback Start() {
    return [this](const std::string& text) { steps.push_back("start:" + text); };
  }
  SongInfo::ProgressCallback Progress() {
    return [this](float p) { progress.push_back(p); };
  }
  SongInfo::StatusCallback Finish() {
    return [this](const std::string& text) {
      steps.push_back("finish:" + text);
      finished = true;
    };
  }
  SongInfo::SavedCallback Saved() {
    return [this](bool saved) {
      steps.push_back(saved ? "saved" : "not saved");
      finished = true;
    };
  }
};

// entries and small extra files up to count files in all.
std::vector<audiotest::ZipEntry> ManyFiles(std::vector<audiotest::ZipEntry> entries, std::size_t count) {
  while (entries.size() < count) entries.push_back({"extra " + std::to_string(entries.size()) + ".bin", "x"});
  // The running size makes the names unique: two entries filled up to 17 gain "extra 2.bin" to
  // "extra 16.bin".
  return entries;
}

class SongContentTest : public CatalogueTest {
 protected:
  // Makes a new SongInfo on each call, so nothing loaded by an earlier one carries over.
  std::shared_ptr<SongInfo> Lemon() {
    SongDescription description{.assetID = kLemon, .songName = "Lemon Daydream", .author = "Mira Vale"};
    description.SetupPathURL(server.Base("songs/"));
    return Song(description);
  }
  SongServer server;
  testing_storage::TestFolder scratch;
};

TEST_F(SongContentTest, ADownloadedSongLoadsFromItsArchiveAndIsPlayable) {
  server.Put(std::string("songs/") + kLemon + ".txt", ContentFile(std::string(kLemon) + ".txt"));
  auto song = Lemon();
  EXPECT_FALSE(song->IsFullSongAvailable());

  Report download;
  song->DownloadFullSongAssetData({0, 0.45f}, download.Start(), download.Progress(), download.Saved());
  ASSERT_TRUE(RunUntil([&] { return download.finished; }));
  EXPECT_EQ(download.steps, (std::vector<std::string>{"start:Downloading", "saved"}));
  // The transfer's own progress is scaled into the range passed in, so a complete download reaches
  // 0.45 rather than 1.
  for (float p : download.progress) EXPECT_TRUE(p >= 0 && p <= 0.45f) << p;
  EXPECT_TRUE(song->IsFullSongAvailable());

  Report load;
  // The three bounds are where the download left the bar, where opening the archive ends, and
  // where loading ends.
  song->LoadFullSongWithBundle({0.45f, 0.55f, 0.75f}, load.Start(), load.Progress(), load.Finish());
  ASSERT_TRUE(RunUntil([&] { return load.finished; }));
  EXPECT_EQ(load.steps, (std::vector<std::string>{"start:Loading Audio", "finish:Loading Audio Done!"}));
  ASSERT_TRUE(song->IsFullSongPlayable());
  EXPECT_GT(song->ClipFullSong()->length(), 60.0f);
  EXPECT_EQ(song->RawDataFullSong()->SongName(), "Lemon Daydream");
  // Opening ends on r1 and loading on r2, exactly.
  EXPECT_NE(std::find(load.progress.begin(), load.progress.end(), 0.55f), load.progress.end());
  EXPECT_EQ(load.progress.back(), 0.75f);
  EXPECT_TRUE(std::is_sorted(load.progress.begin(), load.progress.end()));
  // The full version and the preview are held separately, so loading one does not make the other
  // playable.
  EXPECT_FALSE(song->IsDemoPlayable());
}

TEST_F(SongContentTest, ADamagedOrIncompleteArchiveReportsFileErrorAndIsDeleted) {
  // A preview's files stand in for the full version under names unlike the asset ID, so the
  // archive's entries need not be named after the song.
  const std::string demoMap = MusicFile("Paper Lanterns - Mira Vale - Demo.txt");
  const std::string demoAudio = MusicFile("Paper Lanterns - Mira Vale - Demo.ogg");
  struct Case {
    const char* what;
    std::string bytes;
    // The one expectation covers four results: the last line, whether the song can be played,
    // whether it is still available, and whether its file is kept.
    bool playable;
    bool opens = true;  // as an archive: the load's progress then ends on r2, not on r1
  };
  // The good archive comes first and shows that the shared beat map and audio load, so the later
  // refusals come from what each case changes.
  const Case cases[] = {
      {"good", Zip(scratch, {{"map.txt", demoMap}, {"song.ogg", demoAudio}}), true},
      {"not a zip", "PK but not really an archive", false, false},
      {"no beat map", Zip(scratch, {{"song.ogg", demoAudio}}), false},
      {"no audio", Zip(scratch, {{"map.txt", demoMap}}), false},
      {"beat map fails the check", Zip(scratch, {{"map.txt", "120|0|10|a|b|Tile#timestamp#x"}, {"song.ogg", demoAudio}}),
       false},
      {"audio does not decode", Zip(scratch, {{"map.txt", demoMap}, {"song.ogg", "OggS and nothing else"}}), false},
      // 4 MB of empty tile times: refused by its size before any row is read.
      {"beat map of a million rows",
       Zip(scratch, {{"map.txt", "120|0|10|a|b|Tile#timestamp,action,colorChange,dropBeat#" + std::string(3999999, ',')},
                     {"song.ogg", demoAudio}}),
       false},
      {"extras nobody needs are not read",
       Zip(scratch, {{"map.txt", demoMap}, {"song.ogg", demoAudio}, {"cover.ogg", "OggS and nothing else"}}), true},
      {"more files than an archive holds", Zip(scratch, ManyFiles({{"map.txt", demoMap}, {"song.ogg", demoAudio}}, 17)),
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written before the song is made, since a new SongInfo finds out at that point whether its
    // archive exists.
    WriteArchive(kLemon, c.bytes);
    auto song = Lemon();
    ASSERT_TRUE(song->IsFullSongAvailable());
    Report load;
    song->LoadFullSongWithBundle({0, 0.5f, 0.75f}, load.Start(), load.Progress(), load.Finish());
    ASSERT_TRUE(RunUntil([&] { return load.finished; }));
    EXPECT_EQ(load.steps.back(), c.playable ? "finish:Loading Audio Done!" : "finish:File Error!");
    EXPECT_EQ(song->IsFullSongPlayable(), c.playable);
    EXPECT_EQ(song->IsFullSongAvailable(), c.playable);
    EXPECT_EQ(std::filesystem::exists(ArchiveFile(kLemon)), c.playable);
    // A damaged file that still opens as an archive runs the bar to 0.75 even though the load
    // fails. One that is refused while opening stops at 0.5.
    EXPECT_EQ(load.progress.back(), c.opens ? 0.75f : 0.5f);
  }
}

TEST_F(SongContentTest, AFailedDownloadReportsNotSavedAndACancelledOneNothing) {
  server.Put(std::string("songs/") + kLemon + ".txt", ContentFile(std::string(kLemon) + ".txt"));
  auto song = Lemon();
  Report missing;
  // The server was given content for the full version and not for the preview, so this download
  // fails.
  song->DownloadDemoAssetData({0, 0.45f}, missing.Start(), missing.Progress(), missing.Saved());
  ASSERT_TRUE(RunUntil([&] { return missing.finished; }));
  EXPECT_EQ(missing.steps, (std::vector<std::string>{"start:Downloading", "not saved"}));
  EXPECT_FALSE(song->IsDemoAvailable());

  Report cancelled;
  song->DownloadFullSongAssetData({0, 0.45f}, cancelled.Start(), cancelled.Progress(), cancelled.Saved());
  // The downloader exists as soon as the call returns, so the cancel hits a transfer under way and
  // not one already finished.
  ASSERT_TRUE(song->Downloader());
  song->CancelDownloader();
  // Time for a stray "saved" or "not saved" to show up. A cancel is silent, so code waiting for
  // the saved callback gets no answer after one.
  RunFor(0.3);
  EXPECT_EQ(cancelled.steps, (std::vector<std::string>{"start:Downloading"}));
  EXPECT_FALSE(song->Downloader());
  EXPECT_FALSE(std::filesystem::exists(ArchiveFile(kLemon)));
}

TEST_F(SongContentTest, ABuiltInSongLoadsFromTheResourcesWithProgressUpToOne) {
  auto song = Song({.assetID = "Paper Lanterns - Mira Vale", .songName = "Paper Lanterns", .isBuiltin = true});
  Report load;
  song->LoadDemoInResource(load.Start(), load.Progress(), load.Finish());
  ASSERT_TRUE(RunUntil([&] { return load.finished; }));
  EXPECT_EQ(load.steps, (std::vector<std::string>{"start:Loading Audio", "finish:Loading Audio Done!"}));
  ASSERT_FALSE(load.progress.empty());
  EXPECT_EQ(load.progress.back(), 1.0f);
  // Values before the last stay at or below 0.975, so a full bar is reported by completion alone
  // and not by a load that is nearly there.
  for (std::size_t i = 0; i + 1 < load.progress.size(); ++i) EXPECT_LE(load.progress[i], 0.975f);
  EXPECT_TRUE(song->IsDemoPlayable());
  EXPECT_FALSE(song->IsFullSongPlayable());
  // The host object is destroyed in a later frame, not inside the finish callback, so frames have
  // to pass before looking for it.
  Step(2);
  EXPECT_FALSE(engine::FindObjectByName("Load Paper Lanterns")) << "the load's host goes when it is done";

  Report notBuiltIn;
  // A song that is not built in is turned away without a start line or a finish, so a caller must
  // check the kind of song before waiting on this method.
  Lemon()->LoadFullSongInResource(notBuiltIn.Start(), notBuiltIn.Progress(), notBuiltIn.Finish());
  EXPECT_TRUE(notBuiltIn.steps.empty());
}

}  // namespace
