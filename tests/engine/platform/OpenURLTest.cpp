/*
 * Runs OpenURL with a small shell script in place of the system's opener, selected through the
 * PH_URL_OPENER environment variable. The script records its arguments in a file that Seen waits
 * for, and a log sink collects what OpenURL reports. Together they show that refused addresses
 * start nothing, that accepted ones arrive unchanged as a single argument, and that the child
 * process is reaped.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/OpenURL.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class OpenURLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs side by side apart; whatever an earlier process with the same
    // id left there is removed first.
    folder = fs::temp_directory_path() / ("pulsehop_openurl_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A stand-in for xdg-open: writes how many arguments it got and the first one, then leaves.
    opener = folder / "fake-opener";
    // The script writes to seen.tmp and then renames it, so Seen never reads a half-written file.
    // The unnamed stream closes at the end of this statement, which matters because Linux refuses
    // to execute a file still open for writing.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << (folder / "seen.tmp").string()
                          << "'\nmv '" << (folder / "seen.tmp").string() << "' '" << (folder / "seen").string()
                          << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    setenv("PH_URL_OPENER", opener.c_str(), 1);
    previousSink = Debug::SetSink([this](LogLevel, std::string_view text) { log.emplace_back(text); });
  }
  void TearDown() override {
    // The sink installed in SetUp writes to this fixture's log, so it has to be replaced before
    // the fixture is destroyed.
    Debug::SetSink(std::move(previousSink));
    unsetenv("PH_URL_OPENER");
    fs::remove_all(folder);
  }

  // What the fake opener wrote, once it has run (empty after a few seconds without it).
  std::string Seen() {
    const fs::path seen = folder / "seen";
    // Up to 500 waits of 10 ms, about five seconds.
    for (int i = 0; i < 500 && !fs::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(seen);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder;
  fs::path opener;
  std::vector<std::string> log;
  Debug::Sink previousSink;
};

// Children of this process that have ended and not been waited for.
int Zombies() {
  int count = 0;
  const std::string me = std::to_string(::getpid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Entries of /proc that are not processes have no readable stat file and drop out here.
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...; comm may hold blanks, so read after its closing bracket.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state, parent;
    rest >> state >> parent;
    if (state == "Z" && parent == me) ++count;
  }
  return count;
}

TEST_F(OpenURLTest, RefusesAnythingButAPlainWebAddressAndStartsNothing) {
  const std::string refused[] = {
      "",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://example.com/song.zip",
      "https://",
      "https:///no-host",
      "https://example.com/two words",
      "https://example.com/\nsecond line",
      "https://example.com/\"quoted\"",
      "https://example.com/\\back",
      "https://example.com/caf\xc3\xa9",
      " https://example.com/",
      "https://example.com/" + std::string(3000, 'a'),
  };
  for (const std::string& url : refused) {
    SCOPED_TRACE(url);
    // Cleared for every address, so the count below proves one log line per refusal.
    log.clear();
    EXPECT_FALSE(OpenURL(url));
    EXPECT_EQ(log.size(), 1u);
  }
  // That nothing happens cannot be waited for, so a wrongly started opener gets 100 ms to show
  // itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(folder / "seen")) << "a refused address reached the opener";
}

TEST_F(OpenURLTest, HandsTheAddressToTheOpenerAsOneArgumentWithoutAShell) {
  // Shell syntax in an address must arrive as written and run nothing.
  const std::string url = "https://example.com/store?id=1&ref='x';$(touch" + (folder / "ran").string() + ")";
  EXPECT_TRUE(OpenURL(url));
  // The leading 1 is the script's argument count: the address was not split.
  EXPECT_EQ(Seen(), "1\n" + url);
  EXPECT_FALSE(fs::exists(folder / "ran"));
  EXPECT_TRUE(log.empty());
}

TEST_F(OpenURLTest, TheOpenerIsReapedOnceItEnds) {
  // Zombies left from elsewhere in this process are counted first, so only the new child can raise
  // the number.
  const int before = Zombies();
  EXPECT_TRUE(OpenURL("HTTP://Example.com/a_b-c~d.html#top"));
  ASSERT_EQ(Seen(), "1\nHTTP://Example.com/a_b-c~d.html#top");
  int zombies = Zombies();
  // Reaping may lag behind the script's exit, hence up to five seconds of patience.
  for (int i = 0; i < 500 && zombies > before; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    zombies = Zombies();
  }
  EXPECT_LE(zombies, before);
}

TEST_F(OpenURLTest, AMissingOpenerIsAFailureWithALogLine) {
  setenv("PH_URL_OPENER", (folder / "no-such-program").c_str(), 1);
  // A program that cannot be started must be reported by the call itself.
  EXPECT_FALSE(OpenURL("https://example.com/"));
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace engine
