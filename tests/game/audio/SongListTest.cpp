/*
 * Checks the song catalogue: which ids it accepts, how an id turns into file paths and a download
 * address, what is stored per song, and how a song is looked up or drawn at random. Cases about
 * the whole list pass descriptions to List, which initializes a fresh SongList component, and then
 * read the outcome through SongList's static functions; cases about one song take it from the
 * fixture's Song helper. The content address is static as well, so a case that changes it sets the
 * default again before it ends.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "audio/SongID.h"
#include "audio/SongList.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/PlatformRandom.h"
#include "engine/net/Url.h"
#include "game/audio/CatalogueFixture.h"
#include "manager/GamePref.h"
#include "toolkit/EventID.h"

namespace {

using audiotest::CatalogueTest;
using Ryzo::Scripts::Audio::SongDescription;
using Ryzo::Scripts::Audio::SongID;
using Ryzo::Scripts::Audio::SongInfo;
using Ryzo::Scripts::Audio::SongList;
using Ryzo::Scripts::Manager::GamePref;

class SongListTest : public CatalogueTest {
 protected:
  // The descriptions have to be in place before Initialize, which builds the songs from them. The
  // static functions then answer from this list, so a second call in the same test replaces the
  // songs of the first; the random draw case relies on that.
  SongList& List(std::vector<SongDescription> descriptions) {
    auto& list = engine::SceneObject::Create("SongList").AddComponent<SongList>();
    list.songDescriptions = std::move(descriptions);
    list.Initialize();
    return list;
  }
};

TEST_F(SongListTest, AvailabilityComesFromTheArchiveFilesUnlessBuiltIn) {
  // One archive has the demo id and the other the bare id, so each file can make just one of the
  // two answers true.
  WriteArchive("Lemon Daydream - Mira Vale - Demo", "demo archive");
  WriteArchive("Skyline Sprint - Voltmere", "full archive");
  struct Case {
    SongDescription description;
    bool full;
    bool demo;
  };
  // The built-in row has no archive at all and still counts as available both ways. The last row
  // has neither an archive nor the flag and must give false twice.
  const Case cases[] = {
      {{.assetID = "Glass Horizon - Voltmere", .isBuiltin = true}, true, true},
      {{.assetID = "Lemon Daydream - Mira Vale"}, false, true},
      {{.assetID = "Skyline Sprint - Voltmere"}, true, false},
      {{.assetID = "Nobody - None"}, false, false},
  };
  for (const Case& c : cases) {
    auto song = Song(c.description);
    EXPECT_EQ(song->IsFullSongAvailable(), c.full) << c.description.assetID;
    EXPECT_EQ(song->IsDemoAvailable(), c.demo) << c.description.assetID;
  }
}

TEST_F(SongListTest, PathsAndAddressesDeriveFromTheId) {
  // Given without a trailing slash, although the expected addresses have one between "songs" and
  // the id, so the join has to add it.
  SongList::SetContentBaseURL("http://127.0.0.1:9999/songs");
  List({{.assetID = "Skyline Sprint - Voltmere"}, {.assetID = "Glass Horizon - Voltmere", .isBuiltin = true}});
  SongList::SetContentBaseURL(std::string(SongList::kDefaultContentBaseURL));
  auto song = SongList::GetSongWithAssetID("Skyline Sprint - Voltmere");
  ASSERT_TRUE(song);
  EXPECT_EQ(song->AssetDemoID(), "Skyline Sprint - Voltmere - Demo");
  EXPECT_EQ(song->ResourceDataPathFullSong(), "Music/Skyline Sprint - Voltmere");
  EXPECT_EQ(song->ResourceDataPathDemo(), "Music/Skyline Sprint - Voltmere - Demo");
  // Archives lie in the "Music Game" folder inside the test's own folder, under the plain id with
  // its spaces kept; the addresses below encode them as %20.
  EXPECT_EQ(song->ArchiveDataPathDemo(), (folder.Path() / "Music Game").string() + "/Skyline Sprint - Voltmere - Demo");
  EXPECT_EQ(song->URLPathFullSong(), "http://127.0.0.1:9999/songs/Skyline%20Sprint%20-%20Voltmere.txt");
  EXPECT_EQ(song->URLPathDemo(), "http://127.0.0.1:9999/songs/Skyline%20Sprint%20-%20Voltmere%20-%20Demo.txt");
  EXPECT_EQ(SongList::GetSongWithAssetID("Glass Horizon - Voltmere")->URLPathFullSong(), "")
      << "built-in songs are never downloaded";
}

TEST_F(SongListTest, FirstStartStoresTheSongKeysAndEveryFullSongReadsUnlocked) {
  // Listening has to start before the song is built, because the event is sent while Song runs.
  log.Listen({"SongInfo_OnSetUnlockFullSong_ID:Rainy Tram - Lo Juniper"});
  auto song = Song({.assetID = "Rainy Tram - Lo Juniper", .isBuiltin = true});
  auto& store = engine::PlayerPrefs::Shared();
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("SongInfo unlockedfullsong Rainy Tram - Lo Juniper", -1), 0);
  EXPECT_EQ(store.GetInt("SongInfo bestscore Rainy Tram - Lo Juniper", -1), 0);
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"SongInfo_OnSetUnlockFullSong_ID:Rainy Tram - Lo Juniper=False"}));
  // The read itself writes: the store held 0 after the build and holds 1 once UnlockedFullSong has
  // been called. The check for 0 therefore has to come first.
  EXPECT_TRUE(song->UnlockedFullSong());
  EXPECT_EQ(store.GetInt("SongInfo unlockedfullsong Rainy Tram - Lo Juniper"), 1);

  song->SetBestScore(420);
  log.Clear();
  // Building the same id again plays the part of the next start. The stored 420 must win over the
  // initial 0, and since the log was cleared just before, an empty log shows that this build sent
  // no unlock event.
  auto again = Song({.assetID = "Rainy Tram - Lo Juniper", .isBuiltin = true});
  EXPECT_EQ(again->BestScore(), 420) << "a later start keeps what was stored";
  EXPECT_TRUE(log.Events().empty());
}

TEST_F(SongListTest, TheContentAddressIsAnHttpFolderThatIdsCanBeAppendedTo) {
  struct Case {
    const char* url;
    bool taken;
  };
  // An id is appended to the address, so a query or a fragment is refused: the id would end up
  // inside it instead of in the path. Other schemes, a missing scheme or host, spaces and control
  // characters are refused too, while capitals in the scheme and a port are fine.
  const Case cases[] = {
      {"http://127.0.0.1:8737/", true},
      {"https://songs.example.org/pulsehop", true},
      {"HTTP://Example.org:80/a/b/", true},
      {"ftp://example.org/", false},
      {"file:///etc/", false},
      {"127.0.0.1:8737/", false},
      {"http://", false},
      {"http:///songs/", false},
      {"http://example.org/?id=", false},
      {"http://example.org/#top", false},
      {"http://exa mple.org/", false},
      {"http://example.org/\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Reset in each round, so that a refused address is compared with the default and not with one
    // taken by an earlier row.
    SongList::SetContentBaseURL(std::string(SongList::kDefaultContentBaseURL));
    // The result of ContentBaseURLProblem is empty for a usable address, hence the negation. It
    // has to agree with what SetContentBaseURL returns for the same text.
    EXPECT_EQ(!SongList::ContentBaseURLProblem(c.url), c.taken) << c.url;
    EXPECT_EQ(SongList::SetContentBaseURL(c.url), c.taken) << c.url;
    if (!c.taken) {
      EXPECT_EQ(SongList::ContentBaseURL(), SongList::kDefaultContentBaseURL) << "a refusal keeps the address";
    }
  }
  SongList::SetContentBaseURL("http://127.0.0.1:9/songs");
  // Left as they are, "?" would start a query and "#" a fragment, and the server would be asked
  // for a shorter path. They have to arrive as %3F and %23, and "&" as %26.
  List({{.assetID = "AC&DC Tribute - Who? #1"}});
  SongList::SetContentBaseURL(std::string(SongList::kDefaultContentBaseURL));
  EXPECT_EQ(SongList::GetSongWithAssetID("AC&DC Tribute - Who? #1")->URLPathFullSong(),
            "http://127.0.0.1:9/songs/AC%26DC%20Tribute%20-%20Who%3F%20%231.txt")
      << "the id is one path segment, whatever punctuation it holds";
}

TEST_F(SongListTest, LookupFindsTheFirstExactIdOrNothing) {
  List({{.assetID = "Glass Horizon - Voltmere", .songName = "first", .isBuiltin = true},
        {.assetID = "Glass Horizon - Voltmere", .songName = "second", .isBuiltin = true}});
  // Both entries share one id and differ only in the name, so the name tells which of them was
  // found.
  EXPECT_EQ(SongList::GetSongWithAssetID("Glass Horizon - Voltmere")->SongName(), "first");
  // Lookup is case-sensitive, and an empty id gives an empty result instead of the first song.
  EXPECT_FALSE(SongList::GetSongWithAssetID("glass horizon - voltmere"));
  EXPECT_FALSE(SongList::GetSongWithAssetID(""));
}

TEST_F(SongListTest, TitlesOfAnyScriptAreIdsButWhatCouldEscapeTheFolderIsRefusedByName) {
  struct Case {
    // A std::string and not a char pointer, because one id holds a zero byte.
    std::string id;
    bool kept;
  };
  // Text outside ASCII is spelled as UTF-8 bytes. The explicit length 8 keeps the zero byte inside
  // its id; without it the string would end at "Nul", which is a harmless title. \xC2\x85 is the
  // control character U+0085, whose two bytes both lie above the ASCII control range. The last id
  // is one byte over the limit.
  const Case cases[] = {
      {"Don't Stop - The Band", true},
      {"Caf\xC3\xA9 Noir - Duo", true},
      {"AC&DC Tribute", true},
      {"\xE6\x98\x9F\xE7\xA9\xBA - \xD0\x9C\xD0\xB8\xD1\x80", true},
      {"Who? #1 (Live) [2024] 100% - \"Q\"", true},
      {"../../prefs", false},
      {"Sub/Song - X", false},
      {"Back\\slash", false},
      {"Wait..Then", false},
      {".hidden", false},
      {"", false},
      {"Tab\there", false},
      {std::string("Nul\0byte", 8), false},
      {"C1 \xC2\x85 line", false},
      {std::string(SongID::kMaxBytes + 1, 'a'), false},
  };
  std::vector<SongDescription> descriptions;
  for (const Case& c : cases)
    descriptions.push_back({.assetID = c.id, .isBuiltin = true, .sourceFile = "Songs/" + c.id + ".json"});
  // The capture has to exist before List runs, since the refusals are logged during Initialize.
  testing_storage::LogCapture capture;
  List(descriptions);
  const std::vector<std::string> errors = capture.Errors();
  std::vector<std::string> kept;
  std::vector<std::string> expected;
  for (const auto& song : SongList::SongInfos()) kept.push_back(song->AssetID());
  std::size_t refused = 0;
  for (const Case& c : cases) {
    if (c.kept) {
      expected.push_back(c.id);
      continue;
    }
    // An ASSERT, because the next line indexes errors and must not read past its end when a
    // refusal was not logged.
    ASSERT_LT(refused, errors.size()) << c.id;
    // Pairs the n-th refused id with the n-th error line, so the refusals must be logged in the
    // order of the descriptions.
    const std::string& line = errors[refused++];
    // The line is searched for the id in the form SongID::Shown gives it, not for the raw bytes.
    EXPECT_NE(line.find(SongID::Shown(c.id)), std::string::npos) << line;
    EXPECT_NE(line.find("Songs/"), std::string::npos) << "names the file: " << line;
  }
  EXPECT_EQ(kept, expected);
  // Catches surplus lines, such as an error for a kept id or two for the same refused one.
  EXPECT_EQ(refused, errors.size()) << "one line a refused id";
}

TEST_F(SongListTest, ArchiveFilesOfRefusedIdsAreNeitherFoundNorWrittenNorRemoved) {
  using Ryzo::Scripts::Audio::FuncContentArchive;
  testing_storage::LogCapture capture;
  // Written one level above the archive folder, which is exactly where "../prefs-copy" would lead
  // if the id were used as a path.
  const auto outside = folder.Write("prefs-copy", "keep me");
  EXPECT_FALSE(FuncContentArchive::IsExist("../prefs-copy"));
  FuncContentArchive::Delete("../prefs-copy");
  EXPECT_TRUE(std::filesystem::exists(outside));
  // One error from IsExist and one from Delete: both calls report the refusal themselves.
  EXPECT_EQ(capture.Errors().size(), 2u);
  // The counter-check: a title with non-ASCII letters is found, so the false result above comes
  // from the id and not from the lookup as such.
  WriteArchive("Caf\xC3\xA9 Noir - Duo", "archive");
  EXPECT_TRUE(FuncContentArchive::IsExist("Caf\xC3\xA9 Noir - Duo"));
}

TEST_F(SongListTest, RandomSongIsNeverThePlayingOneAndCoversTheOthers) {
  // A fixed seed makes the draws, and so the counts below, the same in every run.
  engine::PlatformRandom::Seed(11);
  List({{.assetID = "A - a", .isBuiltin = true},
        {.assetID = "B - b", .isBuiltin = true},
        {.assetID = "C - c", .isBuiltin = true}});
  GamePref::SetPlayingSongID("B - b");
  std::map<std::string, int> drawn;
  // With "B - b" playing, two songs remain, so 600 draws give about 300 each. The standard
  // deviation is about 12, which makes the margin of 60 nearly five times as wide.
  for (int i = 0; i < 600; ++i) ++drawn[SongList::GetRandomSong()->AssetID()];
  EXPECT_EQ(drawn.count("B - b"), 0u);
  EXPECT_NEAR(drawn["A - a"], 300, 60);
  EXPECT_NEAR(drawn["C - c"], 300, 60);

  List({{.assetID = "B - b", .isBuiltin = true}});
  EXPECT_FALSE(SongList::GetRandomSong()) << "no other song: none, instead of drawing forever";
}

TEST_F(SongListTest, TheShippedCatalogueDescribesEverySongAndItsDefaultIsBuiltIn) {
  // Starts from no descriptions, so the songs counted below come from GetListSongDescriptions.
  // Initialize has to run again afterwards to turn them into songs.
  auto& list = List({});
  list.GetListSongDescriptions();
  list.Initialize();
  ASSERT_GE(SongList::SongInfos().size(), 2u);
  for (const auto& song : SongList::SongInfos()) {
    EXPECT_EQ(song->AssetID(), song->SongName() + " - " + song->Author());
    // Built-in songs have an empty address, so only the others are compared. The expected text
    // joins base and name directly, which holds only while the default base ends in a slash.
    if (!song->IsBuiltin()) {
      EXPECT_EQ(song->URLPathFullSong(),
                std::string(SongList::kDefaultContentBaseURL) + engine::Url::Encode(song->AssetID() + ".txt"));
    }
  }
  auto configs = nlohmann::json::parse(
      testing_storage::ReadFile(std::filesystem::path(PH_SOURCE_ASSETS) / "GamePrefConfigs.json"));
  // The lookup needs the shipped catalogue to be initialized still. A missing "playingSong" key
  // throws in at() and fails the test.
  auto defaultSong = SongList::GetSongWithAssetID(configs.at("playingSong").get<std::string>());
  ASSERT_TRUE(defaultSong);
  EXPECT_TRUE(defaultSong->IsBuiltin()) << "the first run starts without a download";
}

// The resource name is split at " - ": the part before it is the song name, the part after it the
// author, and the whole stays the id.
TEST(SongDescription, NamesComeFromTheResourceName) {
  SongDescription description;
  description.SetupBaseDescription("Neon Tidal - Kestrel Bloom");
  EXPECT_EQ(description.AssetID(), "Neon Tidal - Kestrel Bloom");
  EXPECT_EQ(description.SongName(), "Neon Tidal");
  EXPECT_EQ(description.Author(), "Kestrel Bloom");
}

}  // namespace
