// Checks on the sound effects the build composes, as the game loads them: one file per effect the game
// plays, short, starting and ending on silence, without DC, and mixed well under the songs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SongAnalysis.h"
#include "SongFiles.h"
#include "audio/SoundEffects.h"

namespace songs {
namespace {

using Ryzo::Scripts::Audio::SoundEffect;

// Every effect peaks this far under full scale at most: the songs' true peak is -1 dBTP, so an effect on
// a loud passage stays well under the music and the mixer's limiter.
constexpr double kMaxPeakDb = -12;
constexpr double kMinPeakDb = -30;  // and loud enough to be heard over it

std::optional<Audio> LoadEffect(std::string_view name) {
  const auto file = std::filesystem::path(PH_BUILD_ASSETS) / SoundEffect::Folder / (std::string(name) + ".wav");
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return DecodeAudio(bytes.str());
}

double TailPeakDb(const Audio& audio, double seconds) {
  const auto frames = std::min(audio.left.size(), static_cast<size_t>(seconds * audio.sampleRate));
  float peak = 1e-9f;
  for (size_t i = audio.left.size() - frames; i < audio.left.size(); ++i)
    peak = std::max(peak, std::fabs(audio.left[i]));
  return 20 * std::log10(peak);
}

TEST(SoundEffects, EveryEffectIsShortCleanAndUnderTheMusic) {
  for (std::string_view name : SoundEffect::All) {
    SCOPED_TRACE(std::string(name));
    const auto audio = LoadEffect(name);
    ASSERT_TRUE(audio) << "no decodable " << name << ".wav in the build's assets";
    EXPECT_EQ(audio->channels, 1);
    // The revive is the one moment of the game that may take its time.
    EXPECT_LE(audio->Seconds(), name == SoundEffect::Revive ? 1.0 : 0.5);
    EXPECT_GT(audio->Seconds(), 0.02);
    EXPECT_EQ(audio->left.front(), 0.0f) << "starts with a click";
    EXPECT_EQ(audio->left.back(), 0.0f) << "ends with a click";
    EXPECT_LT(TailPeakDb(*audio, 0.003), -60) << "cut off instead of faded out";
    EXPECT_LT(DcOffset(*audio), 1e-4);
    EXPECT_LE(PeakDb(*audio), kMaxPeakDb);
    EXPECT_GE(PeakDb(*audio), kMinPeakDb);
  }
}

}  // namespace
}  // namespace songs
