// The player's imported songs in the catalogue: which folders under "My Music" count as songs, and that
// one loads from its folder for a run and for the preview as a built-in song does from the resources.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/FullSongLoader.h"
#include "audio/ImportedSongs.h"
#include "audio/SongList.h"
#include "engine/core/SceneObject.h"
#include "game/audio/CatalogueFixture.h"

namespace {

using audiotest::CatalogueTest;
using Ryzo::Scripts::Audio::FullSongLoader;
using Ryzo::Scripts::Audio::ImportedSongs;
using Ryzo::Scripts::Audio::MusicKind;
using Ryzo::Scripts::Audio::SongDescription;
using Ryzo::Scripts::Audio::SongInfo;
using Ryzo::Scripts::Audio::SongList;
namespace fs = std::filesystem;

// The imported folders borrow this built-in song's audio and beat map, so their content is known
// to load.
constexpr const char* kTram = "Rainy Tram - Lo Juniper";

// The temporary stream closes at the end of the statement, so the bytes are written before the
// caller goes on. The folder must already exist.
void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

class ImportedSongsTest : public CatalogueTest {
 protected:
  // A song folder as the importer leaves it, with a built-in song's audio and beat map.
  fs::path WriteSong(const std::string& folderName, bool withBeatMap = true,
                     const std::string& description = R"({"songName": "Tram Home", "author": "Me", "isImported": true})") {
    // The folder's name serves as the song's asset ID, so tests look the song up by the name they
    // pass here.
    const fs::path folder = ImportedSongs::Folder() / folderName;
    fs::create_directories(folder);
    Put(folder / "song.ogg", audiotest::MusicFile(std::string(kTram) + ".ogg"));
    if (withBeatMap)
      Put(folder / ImportedSongs::kBeatMapFile, audiotest::MusicFile(std::string(kTram) + ".txt"));
    Put(folder / ImportedSongs::kDescriptionFile, description);
    return folder;
  }
};

TEST_F(ImportedSongsTest, CompleteSongFoldersJoinTheCatalogueUnderMoreAfterTheBuiltInSongs) {
  // One of these four counts. The second has no beat map, the third is complete but carries a
  // leading dot and a ".part" ending, and the description of the fourth does not parse.
  WriteSong("Tram Home - Me");
  WriteSong("No Map - Me", false);
  WriteSong(".Tram Home - Me.part");
  WriteSong("Garbled - Me", true, "{not json");

  auto& list = engine::SceneObject::Create("SongList").AddComponent<SongList>();
  list.GetListSongDescriptions();
  const auto imported = std::ranges::count_if(list.songDescriptions, &SongDescription::IsImported);
  EXPECT_EQ(imported, 1);
  // Imported songs are appended after the built-in ones, so the single one accepted is last.
  const SongDescription& last = list.songDescriptions.back();
  EXPECT_EQ(last.AssetID(), "Tram Home - Me");
  EXPECT_EQ(last.SongName(), "Tram Home");
  EXPECT_EQ(last.MusicKind(), MusicKind::More);
  EXPECT_TRUE(list.songDescriptions.front().IsBuiltin());

  list.Initialize();
  const auto song = SongList::GetSongWithAssetID("Tram Home - Me");
  ASSERT_TRUE(song);
  EXPECT_TRUE(song->IsImported());
  EXPECT_TRUE(song->IsOnDevice());
  EXPECT_FALSE(song->IsBuiltin());
  EXPECT_TRUE(song->IsFullSongAvailable());
  EXPECT_TRUE(song->IsDemoAvailable());
  // No address to download from: the folder is the song's one source.
  EXPECT_TRUE(song->URLPathFullSong().empty());
}

TEST_F(ImportedSongsTest, AnImportedSongLoadsFromItsFolderForTheRunAndThePreview) {
  const fs::path folder = WriteSong("Tram Home - Me");
  // The ID and the flag are enough, since the files are found through the folder of that name.
  const auto song = Song({.assetID = "Tram Home - Me", .isImported = true});
  std::optional<bool> playable;
  std::string message;
  FullSongLoader::Load(song, {.onDone = [&](bool ok, const std::string& text) {
                                playable = ok;
                                message = text;
                              }});
  ASSERT_TRUE(RunUntil([&] { return playable.has_value(); }));
  EXPECT_TRUE(*playable) << message;
  EXPECT_GT(song->RawDataFullSong()->Marks().size(), 0u);

  bool previewed = false;
  // The start and progress callbacks may be null. The finish callback also runs after a failure
  // and its text is ignored here, so IsDemoPlayable below is what proves success.
  song->LoadDemoInResource(nullptr, nullptr, [&](const std::string&) { previewed = true; });
  ASSERT_TRUE(RunUntil([&] { return previewed; }));
  EXPECT_TRUE(song->IsDemoPlayable());

  // A folder that lost its audio is no longer on the device, and a load says where the file was missing.
  fs::remove(folder / "song.ogg");
  // A fresh SongInfo, because the first one has the song in memory and would count as playable
  // without touching the folder.
  const auto gone = Song({.assetID = "Tram Home - Me", .isImported = true});
  EXPECT_FALSE(gone->IsFullSongAvailable());
  // Without the reset the wait below would end at once on the answer of the first load.
  playable.reset();
  FullSongLoader::Load(gone, {.onDone = [&](bool ok, const std::string& text) {
                                playable = ok;
                                message = text;
                              }});
  ASSERT_TRUE(RunUntil([&] { return playable.has_value(); }));
  EXPECT_FALSE(*playable);
  EXPECT_NE(message.find(folder.string()), std::string::npos) << message;
}

}  // namespace
