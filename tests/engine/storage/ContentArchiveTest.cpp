/*
 * Writes small zip archives into a test folder with libzip and opens them through ContentArchive,
 * checking what is listed, read, decoded and refused. Content comes back either as raw bytes
 * through Read or as typed assets through LoadAll and its async form. Async work is pumped on the
 * test thread until it is done, and only then is its result looked at. A failure is expected as an
 * empty result together with a message, which the tests search for the entry, the limit or the
 * cause.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <thread>

#include "engine/storage/AudioAsset.h"
#include "engine/storage/ContentArchive.h"
#include "engine/storage/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_storage::PumpUntilDone;
using testing_storage::ReadFile;
using testing_storage::TestFolder;

// A name ending in a slash with empty content stands for a folder.
struct Entry {
  std::string name;
  std::string content;
  bool stored = false;  // uncompressed, so a test can find and damage its bytes
};

// Truncating lets tests write to the same name again and again without keeping old entries. The
// path is returned so that a call can sit inside an initialiser.
fs::path MakeZip(const fs::path& file, const std::vector<Entry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_TRUE(archive);
  for (const Entry& entry : entries) {
    // The source does not copy the text, and the final 0 leaves its ownership here. The entries
    // must stay alive until zip_close has read them.
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    EXPECT_GE(index, 0) << entry.name;
    if (entry.stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // The archive is compressed and written to disk here, so a failed write shows up at this call
  // and not earlier.
  EXPECT_EQ(zip_close(archive), 0);
  return file;
}

std::string Text(const engine::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Polls a load to its end; the progress it showed on the way.
std::vector<float> ProgressUntilDone(const std::shared_ptr<engine::ContentArchive::AssetsLoad>& load) {
  std::vector<float> seen;
  // Progress is sampled before each poll, so the value after completion is not in the list and
  // tests check it separately. A load that is already done gives an empty list, which still counts
  // as sorted.
  while (!load->IsDone()) {
    seen.push_back(load->Progress());
    engine::BackgroundLoads::Poll();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return seen;
}

class ContentArchiveTest : public ::testing::Test {
 protected:
  TestFolder folder;
  // Members are initialised in the order they are declared, so the folder and the audio must stay
  // above the song file that uses both.
  std::string audio = testing_storage::Wav(22050, 150000);
  fs::path songFile = MakeZip(folder / "Neon Tide - Kaiyo Lane", {{"Neon Tide - Kaiyo Lane.txt", "bpm 120\n"},
                                                                  {"audio/", ""},
                                                                  {"audio/Neon Tide - Kaiyo Lane.wav", audio},
                                                                  {"../../escape.txt", "outside?"},
                                                                  {"credits.bin", "raw"}});
};

TEST_F(ContentArchiveTest, OpensAsyncListsEntriesAndReadsThemIntoMemory) {
  std::shared_ptr<engine::ContentArchive> archive;
  // The callback writes to a local variable by reference, so the pump has to finish before the
  // archive is used or goes out of scope.
  auto open = engine::ContentArchive::OpenAsync(songFile, [&](auto& done) { archive = *done.Result(); });
  ASSERT_TRUE(PumpUntilDone(open));
  ASSERT_TRUE(archive) << open->Error();

  std::vector<std::string> names;
  for (const auto& entry : archive->Entries()) names.push_back(entry.name);
  // Five entries were written and four are listed: the "audio/" folder is left out and the rest
  // keep their order. Later checks rely on this, taking index 1 as the audio and index 3 as the
  // raw file.
  EXPECT_EQ(names, (std::vector<std::string>{"Neon Tide - Kaiyo Lane.txt", "audio/Neon Tide - Kaiyo Lane.wav",
                                             "../../escape.txt", "credits.bin"}));
  EXPECT_EQ(archive->Entries()[1].size, audio.size());
  EXPECT_LT(archive->Entries()[1].compressedSize, audio.size());

  auto text = archive->Read("Neon Tide - Kaiyo Lane.txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(Text(*text), "bpm 120\n");
  // A hostile name is only ever a key: reading it writes nothing anywhere.
  auto before = folder.List();
  EXPECT_EQ(Text(*archive->Read("../../escape.txt")), "outside?");
  EXPECT_EQ(folder.List(), before);
  // This is where the name would lead if it were joined to the folder's path: two levels up.
  EXPECT_FALSE(fs::exists(folder.Path().parent_path().parent_path() / "escape.txt"));

  std::string error;
  EXPECT_FALSE(archive->Read("missing.txt", &error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos);
}

TEST_F(ContentArchiveTest, LoadAllAsyncDecodesEntriesByExtension) {
  std::string error;
  auto archive = engine::ContentArchive::Open(songFile, error);
  ASSERT_TRUE(archive) << error;
  auto load = archive->LoadAllAsync();
  const std::vector<float> seen = ProgressUntilDone(load);
  ASSERT_TRUE(load->Result()) << load->Error();
  const auto& assets = *load->Result();
  ASSERT_EQ(assets.size(), 4u);
  // The escape entry is a text as well, so this also shows that the first match in archive order
  // is returned.
  auto beatMap = engine::FindAsset<engine::TextAsset>(assets);
  ASSERT_TRUE(beatMap);
  EXPECT_EQ(beatMap->name, "Neon Tide - Kaiyo Lane");
  EXPECT_EQ(beatMap->text, "bpm 120\n");
  // The clip is decoded on the worker, ready to play.
  auto clip = engine::FindAsset<engine::ClipAsset>(assets);
  // There are two things to check: that an asset was found, and that the clip pointer inside it is
  // set. Its name is the file name without folder and extension.
  ASSERT_TRUE(clip && *clip);
  EXPECT_EQ((*clip)->name(), "Neon Tide - Kaiyo Lane");
  EXPECT_EQ((*clip)->frequency(), 22050);
  EXPECT_EQ((*clip)->samples(), 150000);
  // Asking for the wrong type gives an empty result, so a caller can probe an asset for its type.
  EXPECT_FALSE(assets[1].As<engine::TextAsset>());
  // Extensions nobody decodes come as raw bytes under their own name.
  ASSERT_TRUE(assets[3].As<engine::Bytes>());
  EXPECT_EQ(assets[3].Name(), "credits");
  EXPECT_EQ(assets[3].Path(), "credits.bin");
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress never goes back";
  EXPECT_EQ(load->Progress(), 1.0f);
}

TEST_F(ContentArchiveTest, EntryDeclaringMoreThanTheLimitIsRefused) {
  std::string error;
  // The entry limit does not stop the archive from opening. It applies on reading: the 8 bytes of
  // text pass and the much larger audio is refused.
  auto archive = engine::ContentArchive::Open(songFile, error, {.entryBytes = 1000});
  ASSERT_TRUE(archive) << error;
  EXPECT_TRUE(archive->Read("Neon Tide - Kaiyo Lane.txt"));
  EXPECT_FALSE(archive->Read("audio/Neon Tide - Kaiyo Lane.wav", &error));
  EXPECT_NE(error.find("over the limit of 1000"), std::string::npos) << error;
  EXPECT_FALSE(archive->LoadAll(error)) << "one refused entry fails the whole load";
}

TEST_F(ContentArchiveTest, AudioThatDoesNotDecodeFailsTheLoadNamingTheEntry) {
  // The extension alone sends the second entry to a decoder. The valid text before it does not
  // save the load, which has no partial result.
  fs::path file = MakeZip(folder / "bad audio", {{"map.txt", "bpm 90"}, {"song.ogg", "OggS but not really"}});
  std::string error;
  auto archive = engine::ContentArchive::Open(file, error);
  ASSERT_TRUE(archive) << error;
  auto load = archive->LoadAllAsync();
  ASSERT_TRUE(PumpUntilDone(load));
  EXPECT_FALSE(load->Result());
  EXPECT_NE(load->Error().find("song.ogg"), std::string::npos) << load->Error();
}

TEST_F(ContentArchiveTest, DamagedOrForeignFilesFailCleanlyWithAMessage) {
  std::string good = ReadFile(songFile);
  std::string damaged = ReadFile(MakeZip(folder / "stored", {{"map.txt", std::string(5000, 'm'), true}}));
  // Because the entry is stored, its 5000 bytes lie in the file as they are, after a short header,
  // and offset 2500 falls among them. Compressed, the repeated letter would take far fewer bytes
  // and the offset could miss.
  damaged[2500] ^= 0x55;  // inside the stored entry's data: the directory still reads, the CRC does not
  // A zip keeps its directory and end record at the end of the file. Half a file loses both, and
  // cutting 10 bytes breaks the 22 byte end record, so neither can be opened.
  struct Case {
    const char* name;
    std::string content;
    bool opens;
  } cases[] = {
      {"empty file", "", false},
      {"not a zip", "<html>Oops! Server Error</html>", false},
      {"truncated download", good.substr(0, good.size() / 2), false},
      {"cut before the end record", good.substr(0, good.size() - 10), false},
      {"damaged entry data", damaged, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = folder.Write("case", c.content);
    std::string error;
    auto archive = engine::ContentArchive::Open(file, error);
    ASSERT_EQ(archive != nullptr, c.opens) << error;
    if (!archive) {
      EXPECT_FALSE(error.empty());
      auto async = engine::ContentArchive::OpenAsync(file);
      ASSERT_TRUE(PumpUntilDone(async));
      EXPECT_FALSE(async->Result());
      EXPECT_FALSE(async->Error().empty());
      continue;
    }
    // The archive opened because its directory is intact, so the damage comes to light only when
    // the entry's data is read and checked.
    EXPECT_FALSE(archive->Read("map.txt", &error));
    EXPECT_NE(error.find("map.txt"), std::string::npos) << error;
    EXPECT_FALSE(archive->LoadAll(error));
  }
  std::string error;
  EXPECT_FALSE(engine::ContentArchive::Open(folder / "never written", error));
  EXPECT_NE(error.find("no archive"), std::string::npos);
}

TEST_F(ContentArchiveTest, ArchivesBeyondTheirLimitsAreRefusedWhenTheyOpen) {
  std::vector<Entry> seventeen;
  for (int i = 0; i < 17; ++i) seventeen.push_back({"file " + std::to_string(i) + ".bin", "x"});
  // This archive has 18 entries, but two are folders, which leaves exactly the 16 files allowed.
  std::vector<Entry> sixteenInFolders{{"a/", ""}, {"a/b/", ""}};
  for (int i = 0; i < 16; ++i) sixteenInFolders.push_back({"a/b/file " + std::to_string(i) + ".bin", "x"});
  // Two entries of 60 KiB make 2 * 61440 = 122880 bytes, which is 120 << 10. A limit of exactly
  // that opens, and one byte less, 122879, is refused.
  const std::string sixtyKiB(60 << 10, 'z');
  const struct {
    const char* what;
    std::vector<Entry> entries;
    engine::ArchiveLimits limits;
    std::string error;  // empty: it opens
  } cases[] = {
      {"more files than an archive holds", seventeen, {}, "holds more than 16 files"},
      {"folders are no files", sixteenInFolders, {}, ""},
      // Zeros of a zip bomb inflate to far more than the file: the declared sizes are what counts.
      {"more inflated bytes than an archive holds",
       {{"a.wav", sixtyKiB}, {"b.wav", sixtyKiB}},
       {.totalBytes = (120 << 10) - 1},
       "inflates to more than the limit of 122879 bytes"},
      {"inflated bytes up to the limit", {{"a.wav", sixtyKiB}, {"b.wav", sixtyKiB}}, {.totalBytes = 120 << 10}, ""},
  };
  for (const auto& c : cases) {
    const fs::path file = MakeZip(folder / "limits", c.entries);
    std::string error;
    const auto archive = engine::ContentArchive::Open(file, error, c.limits);
    EXPECT_EQ(archive == nullptr, !c.error.empty()) << c.what << ": " << error;
    if (!c.error.empty()) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
      // The async route gets the same limits and must refuse the same archives.
      auto async = engine::ContentArchive::OpenAsync(file, {}, c.limits);
      ASSERT_TRUE(PumpUntilDone(async));
      EXPECT_FALSE(async->Result()) << c.what;
    }
  }
}

TEST_F(ContentArchiveTest, LoadingWantedTypesReadsOnlyTheFirstEntryOfEach) {
  // Extras that would fail the load if read: audio that does not decode, an entry over the entry limit.
  const fs::path file = MakeZip(folder / "with extras", {{"notes.bin", "raw"},
                                                         {"map.txt", "bpm 120\n"},
                                                         {"second map.txt", "bpm 90\n"},
                                                         {"song.wav", audio},
                                                         {"broken.ogg", "OggS and nothing else"},
                                                         {"huge.flac", std::string(audio.size() + 1, 'f')}});
  std::string error;
  // The limit equals the size of the audio, so the song just passes while the huge entry is one
  // byte over.
  auto archive = engine::ContentArchive::Open(file, error, {.entryBytes = audio.size()});
  ASSERT_TRUE(archive) << error;
  EXPECT_FALSE(archive->LoadAll(error)) << "every entry, the broken ones included";

  // Results follow the order of the wanted list, not of the archive: the clip comes first although
  // the map is stored before it. The second map is not returned, because one entry per type is
  // enough.
  auto load = archive->LoadAllAsync(
      {}, {engine::WantedAsset::Of<engine::ClipAsset>(), engine::WantedAsset::Of<engine::TextAsset>()});
  const std::vector<float> seen = ProgressUntilDone(load);
  ASSERT_TRUE(load->Result()) << load->Error();
  const auto& assets = *load->Result();
  ASSERT_EQ(assets.size(), 2u);
  EXPECT_EQ(assets[0].Path(), "song.wav");
  ASSERT_TRUE(assets[0].As<engine::ClipAsset>());
  EXPECT_EQ((*assets[0].As<engine::ClipAsset>())->samples(), 150000);
  EXPECT_EQ(assets[1].Path(), "map.txt");
  EXPECT_EQ(assets[1].As<engine::TextAsset>()->text, "bpm 120\n");
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(load->Progress(), 1.0f);

  // A type the archive lacks is left out, not an error.
  const fs::path textOnly = MakeZip(folder / "text only", {{"map.txt", "bpm 120\n"}});
  archive = engine::ContentArchive::Open(textOnly, error);
  ASSERT_TRUE(archive) << error;
  const engine::WantedAsset wanted[] = {engine::WantedAsset::Of<engine::TextAsset>(),
                                        engine::WantedAsset::Of<engine::ClipAsset>()};
  // The blocking form takes the same list. Two types are wanted and one is present, so the result
  // holds a single asset.
  const auto loaded = archive->LoadAll(error, {}, wanted);
  ASSERT_TRUE(loaded) << error;
  ASSERT_EQ(loaded->size(), 1u);
  EXPECT_TRUE((*loaded)[0].As<engine::TextAsset>());
}

}  // namespace
