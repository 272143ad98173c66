// Progress through the binary: every command that plays keeps it in the data folder ($XDG_DATA_HOME or
// --data-dir), simulate only when given --data-dir, and a process killed at any moment loses nothing it
// had committed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/ProcessRun.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_process::ChildProcess;
using testing_process::Describe;
using testing_process::Outcome;

constexpr const char* kSong = "Rainy Tram - Lo Juniper";
constexpr const char* kPerfectCounter = "Achieve currentvalue 4";  // ten "Perfect" landings

// What a player has saved before: coins, a best score, first play done, a collected reward, a setting.
struct Saved {
  // No value in kSaved is -1, the fallback ExpectSavedKept reads with, so a lost key shows even
  // where the saved value is 0.
  const char* key;
  int value;
};
constexpr Saved kSaved[] = {
    {"GamePref coinplayer", 1234}, {"GamePref firstplay", 0}, {"SongInfo bestscore Rainy Tram - Lo Juniper", 777},
    {"Reward getreward 2", 1},     {"Audio bgsoundvalue", 0}, {"Achieve getreward 1", 1},
};

// Gives each test its own temporary folder and points XDG_DATA_HOME into it, so the commands run
// here find their default store there and not in the user's real data. The child processes inherit
// the variable because they are spawned with this process's environment.
class SavedProgressTest : public ::testing::Test {
 protected:
  SavedProgressTest() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) previousXdg = xdg;
    // XDG_DATA_HOME is overwritten whatever it held. The SDL drivers below are set without
    // overwriting, so a driver chosen by the caller stays, and the offscreen one is used only
    // where neither display variable exists.
    setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  ~SavedProgressTest() override {
    // The optional keeps a variable that was unset apart from one that was set but empty; each is
    // put back as it was.
    if (previousXdg) {
      setenv("XDG_DATA_HOME", previousXdg->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }

  fs::path DefaultStore() const { return folder / "xdg" / "pulsehop" / "prefs.sqlite"; }
  static void Seed(const fs::path& store) {
    fs::create_directories(store.parent_path());
    // Closed again on return, so this process does not hold the store open when the command under
    // test starts.
    engine::PlayerPrefs prefs(store);
    for (const Saved& saved : kSaved) prefs.SetInt(saved.key, saved.value);
    // Starting at 3 and not at 0 lets a test tell a command that counts on from one that starts
    // over.
    prefs.SetInt(kPerfectCounter, 3);
    prefs.SetInt("Achieve complete 4", 0);
  }
  static void ExpectSavedKept(const fs::path& store, const std::string& after) {
    engine::PlayerPrefs prefs(store);
    // A store that was set aside and replaced by a new one would open without trouble too, so the
    // path it was moved to must be empty as well.
    EXPECT_TRUE(prefs.IsPersistent() && prefs.MovedAsideTo().empty()) << after << ": the store opens as it was";
    for (const Saved& saved : kSaved) EXPECT_EQ(prefs.GetInt(saved.key, -1), saved.value) << after << ": " << saved.key;
  }
  testing_storage::TestFolder folder;
  std::optional<std::string> previousXdg;
};

TEST_F(SavedProgressTest, TheGameAndPlayReadAndWriteTheDefaultStoreAndSimulateLeavesItAlone) {
  const fs::path script = folder.Write("menu.drive", "wait 2\nquit\n");
  struct Case {
    std::vector<std::string> arguments;
    const char* firstStartKey;  // a key the command writes where it keeps progress
  };
  const Case cases[] = {
      {{"--drive", script.string()}, "Audio uxsoundvalue"},  // the game, as a bare `pulsehop` starts it
      {{"game", "--drive", script.string()}, "Audio uxsoundvalue"},
      {{"play", "--song", kSong, "--seed", "2", "--screenshot", (folder / "shot.png").string(), "--at", "12"},
       "SongInfo bestscore Glass Horizon - Voltmere"},
  };
  for (const Case& c : cases) {
    // Each command starts from a freshly seeded store. Seed writes none of the firstStartKey
    // entries, so finding one afterwards proves that this very command wrote here, not the one
    // before it.
    fs::remove_all(folder / "xdg");
    Seed(DefaultStore());
    const Outcome run = testing_process::RunPulsehop(c.arguments);
    if (run.status != 0 && run.err.find("no window") != std::string::npos) GTEST_SKIP() << "no window: " << run.err;
    ASSERT_EQ(run.status, 0) << Describe(c.arguments) << run.err;
    ExpectSavedKept(DefaultStore(), "pulsehop " + Describe(c.arguments));
    EXPECT_TRUE(engine::PlayerPrefs(DefaultStore()).HasKey(c.firstStartKey)) << Describe(c.arguments);
  }
  // The play case comes last and nothing has been reseeded since, so the store still holds what
  // that run counted.
  EXPECT_GT(engine::PlayerPrefs(DefaultStore()).GetInt(kPerfectCounter), 3) << "play counted on from the saved 3";
  const int counter = engine::PlayerPrefs(DefaultStore()).GetInt(kPerfectCounter);

  const fs::path asked = folder / "asked";
  // Simulate runs twice: first with no data folder, which must leave the default store alone, then
  // with one, which must fill it.
  for (const std::vector<std::string>& dataDir : {std::vector<std::string>{}, {"--data-dir", asked.string()}}) {
    std::vector<std::string> arguments{"simulate", "--song", "Glass Horizon - Voltmere", "--seed", "1"};
    arguments.insert(arguments.end(), dataDir.begin(), dataDir.end());
    const Outcome run = testing_process::RunPulsehop(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  engine::PlayerPrefs defaults(DefaultStore());
  // The fallback is -1, so reading 0 means the key is there, as the play command left it, and that
  // simulate did not raise it.
  EXPECT_EQ(defaults.GetInt("SongInfo bestscore Glass Horizon - Voltmere", -1), 0) << "simulate kept nothing there";
  EXPECT_EQ(defaults.GetInt(kPerfectCounter), counter);
  EXPECT_GT(engine::PlayerPrefs(asked / "prefs.sqlite").GetInt("SongInfo bestscore Glass Horizon - Voltmere"), 0)
      << "with --data-dir it keeps the best score";
}

TEST_F(SavedProgressTest, ARunKilledAtAnyMomentKeepsEverythingCommittedBeforeIt) {
  const fs::path store = folder / "data" / "prefs.sqlite";
  Seed(store);
  // Opens the store anew on each call, so it sees what the running game has committed up to that
  // moment.
  auto counted = [&store] { return engine::PlayerPrefs(store).GetInt(kPerfectCounter); };
  int counter = 3;
  // Kills during the first-start writes and the load (after so many milliseconds), then right after
  // the run has counted a landing (-1), as it goes on writing.
  for (const int ms : {30, 150, 600, 2500, -1, -1}) {
    const std::string after = ms < 0 ? "killed after a counted landing" : "killed after " + std::to_string(ms) + " ms";
    {
      // The store is seeded once, before the loop, so each round starts on whatever the killed
      // process before it left behind.
      ChildProcess game(PH_BINARY, {"play", "--song", kSong, "--autoplay", "--seed", "2", "--data-dir",
                                    store.parent_path().string()});
      ASSERT_TRUE(game.IsStarted());
      if (ms >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Polls until the count passes the last known one. If that takes over 60 s the game is
        // killed all the same, and the check for a higher count below reports it.
        while (counted() <= counter && std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      // SIGKILL cannot be caught, so the game gets no chance to flush or close anything on its way
      // out.
      game.Signal(SIGKILL);
      const Outcome end = game.Wait();
      if (!end.signalled && end.err.find("no window") != std::string::npos)
        GTEST_SKIP() << "no window here: " << end.err;
      ASSERT_TRUE(end.signalled) << after << "; it ended by itself: " << end.err;
    }
    ExpectSavedKept(store, after);
    const int now = counted();
    // A timed kill may come before any landing was counted, so an equal count is fine there; only
    // the rounds that waited for a landing must show more.
    EXPECT_GE(now, counter) << after << ": a counted landing was lost";
    if (ms < 0) {
      EXPECT_GT(now, counter) << after;
    }
    // The floor rises with each round: if one leaves the count at 5, the next may not show less
    // than 5.
    counter = now;
  }
}

}  // namespace
