// A file dropped onto the game window: the card shows the import over the home screen, and afterwards
// the song has its row on the All and More pages, selected, like any song of the catalogue.
#include <algorithm>
#include <fstream>
#include <string>

#include "audio/SongInfo.h"
#include "engine/core/SceneObject.h"
#include "import/DropImporter.h"
#include "import/SyntheticSong.h"
#include "scenes/menu/MenuFixture.h"
#include "ui/home/KindScroll.h"
#include "ui/home/SongHome.h"

namespace menutest {
namespace {

using Ryzo::Scripts::Import::DropImporter;
using Ryzo::Scripts::UI::Home::KindScroll;

class DropImportTest : public MenuTest {
 protected:
  void SetUp() override { StartGame(); }
  // Matches the asset ID, not the title shown. The page is used as an index without a check, so it
  // must be one of the pages the home screen has.
  static bool Lists(int page, const std::string& id) {
    const KindScroll& scroll = *Bottom().KindMusicScrolls()[static_cast<std::size_t>(page)];
    return std::ranges::any_of(scroll.HomeSongs(), [&](const auto& row) { return row->SongInfo()->AssetID() == id; });
  }
};

TEST_F(DropImportTest, ADroppedSongShowsItsImportThenHasItsRowUnderAllAndMore) {
  const auto file = folder / "dropped.wav";
  Ryzo::Scripts::Import::Testing::WriteSong(file, {.title = "Window Drop", .artist = "Tester"});
  DropImporter* importer = DropImporter::Current();
  ASSERT_NE(importer, nullptr);
  // The card is read only after a frame has run, and its pointer is asserted before it is used.
  importer->Drop(file);
  Frames(1);
  ASSERT_TRUE(importer->card);
  EXPECT_TRUE(importer->card->activeSelf());
  EXPECT_NE(importer->status->text().find("dropped.wav"), std::string::npos) << importer->status->text();

  ASSERT_TRUE(RunUntil([&] { return !importer->IsBusy(); }, 30));
  EXPECT_FALSE(importer->card->activeSelf());
  // The ID is made of the title and artist written into the song, not of the file name
  // dropped.wav.
  const std::string id = "Window Drop - Tester";
  EXPECT_EQ(importer->LastImported(), id);
  // The rows are read only once the home screen is back on top and has had sixty frames to settle.
  ASSERT_TRUE(RunUntil([] { return VelBaseUIController::IsScreenInTopStack<UIHome>(); }, 10));
  Frames(60);
  EXPECT_TRUE(Lists(0, id));  // All
  EXPECT_TRUE(Lists(3, id));  // More
  EXPECT_FALSE(Lists(1, id));
  EXPECT_EQ(GamePref::PlayingSongID(), id);
}

TEST_F(DropImportTest, SomethingThatIsNoSongSaysSoAndLeavesTheMenuAsItWas) {
  const auto file = folder / "notes.txt";
  std::ofstream(file) << "not music";
  DropImporter* importer = DropImporter::Current();
  ASSERT_NE(importer, nullptr);
  // Taken before the drop, so the comparison at the end would show a refused file that changed the
  // chosen song.
  const std::string playing = GamePref::PlayingSongID();
  importer->Drop(file);
  Frames(1);
  // Position 0 means the status begins with "Nothing". Card and text are tested in the same frame,
  // while the card is up, because the test goes on to wait for the importer to finish.
  ASSERT_TRUE(RunUntil([&] { return importer->card->activeSelf() && importer->status->text().find("Nothing") == 0; }, 10));
  EXPECT_NE(importer->status->text().find("notes.txt"), std::string::npos) << importer->status->text();
  ASSERT_TRUE(RunUntil([&] { return !importer->IsBusy(); }, 10));
  EXPECT_EQ(GamePref::PlayingSongID(), playing);
  EXPECT_TRUE(VelBaseUIController::IsScreenInTopStack<UIHome>());
}

}  // namespace
}  // namespace menutest
