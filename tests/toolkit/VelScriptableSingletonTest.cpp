/*
 * Drives the lookup behind Instance() with JSON data assets and checks which asset becomes the
 * settings object and what is logged on the way. The fixture swaps the process-wide asset source
 * for one that reads a vector, so a case fills that vector and then calls Instance(), which
 * matches assets to the class by name or "type" member and hands them to the class's FromJson. The
 * loaders here return a plain object, an optional, or an optional with an error text. The last
 * case leaves the source alone and puts real files under a temporary resource root instead.
 */
#include "toolkit/VelScriptableSingleton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "LogCapture.h"
#include "engine/storage/Resources.h"

namespace Vel_Package {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using toolkit_test::LogCapture;

// Each case uses its own settings class, since an instance, once found, stays for the process.
template <int N>
struct Tuning : VelScriptableSingleton<Tuning<N>> {
  float speed = 55.0f;
  static Tuning FromJson(const nlohmann::json& json) {
    Tuning tuning;
    // A missing key leaves the default, so an asset without "speed" still loads, with 55.
    tuning.speed = json.value("speed", tuning.speed);
    return tuning;
  }
};
using TuningA = Tuning<1>;
using TuningB = Tuning<2>;
struct Prefs : VelScriptableSingleton<Prefs> {
  int coins = 0;
  static std::optional<Prefs> FromJson(const nlohmann::json& json) {
    // Must come before the read below: operator[] on a const json object requires the key to
    // exist.
    if (!json.contains("coins")) return std::nullopt;
    Prefs prefs;
    prefs.coins = json["coins"].get<int>();
    return prefs;
  }
};
// The levels' loaders: strict about unknown keys, with a message.
struct Strict : VelScriptableSingleton<Strict> {
  int lanes = 3;
  static std::optional<Strict> FromJson(const nlohmann::json& json, std::string& error) {
    Strict strict;
    for (const auto& [key, value] : json.items()) {
      // "type" gets no exception here, so an asset that names its type loads only if that member
      // is removed before this call.
      if (key != "lanes") {
        error = "unknown key " + key;
        return std::nullopt;
      }
      strict.lanes = value.get<int>();
    }
    return strict;
  }
};
struct Missing : VelScriptableSingleton<Missing> {
  static Missing FromJson(const nlohmann::json&) { return {}; }
};

class VelScriptableSingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads the member on each call, so a test may change assets after SetUp and the
    // next search sees it. It holds this, so it must not stay installed once the fixture is gone.
    previous_ = detail::SetDataAssetSource([this] { return assets; });
  }
  void TearDown() override { detail::SetDataAssetSource(std::move(previous_)); }

  std::vector<detail::DataAsset> assets;

 private:
  detail::DataAssetSource previous_;
};

TEST_F(VelScriptableSingletonTest, NoAssetWarnsEachTimeUntilOneAppears) {
  LogCapture log;
  // Neither asset matches: the first has another name and no type, and the second has the right
  // name but a "type" member, which outranks the name.
  assets = {{"Other", {{"speed", 1}}}, {"Tuning", {{"type", "SomethingElse"}, {"speed", 2}}}};
  EXPECT_EQ(TuningA::Instance(), nullptr);
  // A failed search is not remembered; the second call searches and warns again.
  EXPECT_EQ(TuningA::Instance(), nullptr);
  EXPECT_THAT(log.Lines(), ElementsAre(LogCapture::Line{engine::LogLevel::Warning, "Couldn't find any scriptable in Resources!"},
                                       LogCapture::Line{engine::LogLevel::Warning, "Couldn't find any scriptable in Resources!"}));

  log.Clear();
  // The name does not match but the type does. Plain "Tuning" is enough for Tuning<1>, so the
  // template argument is no part of the type name.
  assets.push_back({"Tuning_v2", {{"type", "Tuning"}, {"speed", 60}}});
  ASSERT_NE(TuningA::Instance(), nullptr);
  EXPECT_EQ(TuningA::Instance()->speed, 60.0f);
  EXPECT_THAT(log.Lines(), IsEmpty());

  // Found once, kept: later changes to the resources are not read.
  assets.clear();
  EXPECT_EQ(TuningA::Instance()->speed, 60.0f);
}

TEST_F(VelScriptableSingletonTest, SeveralAssetsWarnAndTheFirstWins) {
  LogCapture log;
  // One asset matches by its name and the other by its type, so both count as instances.
  assets = {{"Tuning", {{"speed", 40}}}, {"Extra", {{"type", "Tuning"}, {"speed", 70}}}};
  ASSERT_NE(TuningB::Instance(), nullptr);
  EXPECT_EQ(TuningB::Instance()->speed, 40.0f);
  // One warning for two calls, because the second returns the kept instance without searching.
  EXPECT_THAT(log.Texts(), ElementsAre("Multiple instance of the singleton scriptable object found in Resources!"));
}

TEST_F(VelScriptableSingletonTest, AssetsThatDoNotLoadAreSkipped) {
  LogCapture log;
  // The first asset matches by name but has no "coins", so its loader returns nullopt. It does not
  // count towards the warning about several instances, and this loader form has no message to log.
  assets = {{"Prefs", {{"broken", true}}}, {"Prefs2", {{"type", "Prefs"}, {"coins", 30}}}};
  ASSERT_NE(Prefs::Instance(), nullptr);
  EXPECT_EQ(Prefs::Instance()->coins, 30);
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(VelScriptableSingletonTest, TheTypeMemberIsNotPassedOnAndRefusalsAreLogged) {
  LogCapture log;
  // Asset "a" is refused for "speed", which is logged as an error, and the search goes on to "b".
  assets = {{"a", {{"type", "Strict"}, {"speed", 1}}}, {"b", {{"type", "Strict"}, {"lanes", 5}}}};
  ASSERT_NE(Strict::Instance(), nullptr);
  EXPECT_EQ(Strict::Instance()->lanes, 5);
  EXPECT_THAT(log.Lines(), ElementsAre(LogCapture::Line{engine::LogLevel::Error,
                                                        "Strict data asset refused: unknown key speed"}));
}

TEST_F(VelScriptableSingletonTest, TypeIsTheClassNameWithoutNamespace) {
  // Both spell the class with its namespace, once as the asset name and once as the type, and
  // neither is accepted.
  assets = {{"Vel_Package::Missing", {}}, {"x", {{"type", "Vel_Package::(anonymous namespace)::Missing"}}}};
  LogCapture log;
  EXPECT_EQ(Missing::Instance(), nullptr);
}

// Through the real resources: typed by file name or by a "type" member, in any folder.
TEST(VelScriptableSingletonResourcesTest, FindsAssetsInTheBuiltInResources) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("ph_scriptable_" + std::to_string(::getpid()));
  fs::create_directories(root / "Settings");
  std::ofstream(root / "Tuning.json") << R"({"speed": 61})";
  std::ofstream(root / "Settings" / "Run.json") << R"({"type": "Tuning", "speed": 70})";
  std::ofstream(root / "Settings" / "Notes.txt") << "not an asset";
  // The roots are shared by the whole process, so they are saved here and put back at the end.
  const auto previousRoots = engine::Resources::Roots();
  engine::Resources::SetRoots({root});

  LogCapture log;
  using TuningC = Tuning<3>;
  ASSERT_NE(TuningC::Instance(), nullptr);
  // Both files are of the type; the resources list paths in order, so the folder's comes first.
  EXPECT_EQ(TuningC::Instance()->speed, 70.0f);
  // No file has this type, so the search gives null and adds the second expected warning.
  struct Wallet : VelScriptableSingleton<Wallet> {
    static Wallet FromJson(const nlohmann::json&) { return {}; }
  };
  EXPECT_EQ(Wallet::Instance(), nullptr);
  EXPECT_THAT(log.Texts(), ElementsAre("Multiple instance of the singleton scriptable object found in Resources!",
                                       "Couldn't find any scriptable in Resources!"));

  engine::Resources::SetRoots(previousRoots);
  fs::remove_all(root);
}

}  // namespace
}  // namespace Vel_Package
