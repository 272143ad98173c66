// The publisher's bridge hands the store page to the system's opener.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ServicesFixture.h"

namespace servicestest {
namespace {

using PelboBridgeTest = ServicesTest;

TEST_F(PelboBridgeTest, RateGameHandsTheStorePageToTheSystemOpener) {
  // A fake opener that writes down the address it was given.
  const auto said = folder / "opened.txt";
  const auto opener =
      folder.Write("opener.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + said.string() + ".part\"\nmv \"" +
                                    said.string() + ".part\" \"" + said.string() + "\"\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  setenv("PH_URL_OPENER", opener.c_str(), 1);
  Start();
  services().pelboBridge.url = "https://store.example.com/apps/pulsehop?ref=rate";
  EXPECT_TRUE(services().pelboBridge.RateGame());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(said) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  unsetenv("PH_URL_OPENER");
  std::ifstream in(said);
  std::string address;
  std::getline(in, address);
  EXPECT_EQ(address, "https://store.example.com/apps/pulsehop?ref=rate");
}

}  // namespace
}  // namespace servicestest
