/*
 * Exercises the audio manager from two sides: the song preview with its settings, events and
 * fades, and the short sound effects as a device would hear them. The first fixture builds a
 * manager with a preview sound and one effect, puts ready-made clips into songs and records events
 * in the order they arrive. The second builds on it with a null audio device whose clock the tests
 * move by hand, so loudness shows how many effects overlap. Sounds have to be in place before the
 * manager's object is activated, and event listeners before the action that fires them.
 */
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "audio/SongInfo.h"
#include "audio/SoundEffects.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/ui/Button.h"
#include "manager/GamePref.h"
#include "engine/core/SceneObject.h"
#include "game/audio/CatalogueFixture.h"
#include "toolkit/EventID.h"

namespace {

using audiotest::CatalogueTest;
using Ryzo::Scripts::Audio::AudioGroupType;
using Ryzo::Scripts::Audio::AudioManager;
using Ryzo::Scripts::Audio::Sound;
using Ryzo::Scripts::Audio::SongInfo;
using Ryzo::Scripts::Audio::SoundEffect;
using Ryzo::Scripts::Manager::GamePref;
using Vel_Package::EventID;

// Makes a mono sawtooth that repeats every 40 samples, 200 times a second at this rate, and peaks
// at 39 * 500 = 19500, within 16 bits. Each call returns a separate clip, so tests can tell clips
// apart by pointer.
std::shared_ptr<const engine::AudioClip> Tone(const std::string& name, float seconds = 5) {
  const int rate = 8000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i % 40) * 500);
  return engine::AudioClip::FromSamples(name, rate, 1, std::move(samples));
}

class AudioManagerTest : public CatalogueTest {
 protected:
  // A manager built as the start scene would author it: the preview sound and one effect.
  AudioManager& Manager() {
    auto& object = engine::SceneObject::Create("Audio");
    // The object stays inactive while the component is added and its sounds are filled in, so that
    // activation finds the complete list.
    object.SetActive(false);
    auto& manager = object.AddComponent<AudioManager>();
    manager.sounds = {Sound{.audioGroup = AudioGroupType::BgSound, .clipName = "bgsound", .loop = true},
                      Sound{.clipName = "tap", .clip = Tone("tap", 0.2f)}};
    object.SetActive(true);
    return manager;
  }
  // A song whose demo and full clips are loaded.
  std::shared_ptr<SongInfo> Song(const std::string& id, bool featured) {
    // The base class is named because this method hides its Song. The two clips are kept in the
    // fixture for comparison and are replaced by each call, so they always belong to the song made
    // last.
    auto song = CatalogueTest::Song({.assetID = id, .songName = id, .isSpecialSong = featured, .isBuiltin = true});
    full = Tone(id + " full");
    demo = Tone(id + " demo");
    SetClips(*song, full, demo);
    return song;
  }
  // Only declared here: the body needs SongInfoTestAccess, which can be defined only after this
  // unnamed namespace is closed.
  static void SetClips(SongInfo& song, SongInfo::Clip fullClip, SongInfo::Clip demoClip);
  // Listens for the stop and for both forms of the start: one event carries the song id in its
  // name, the other has a fixed name and passes the id as its argument. The first form is written
  // out for "Tide", so tests that expect it must use that id.
  void ListenPreview() {
    log.Listen({std::string(EventID::UIHome_OnPreviewSongStop), "UIHome_OnPreviewSongStart_ID:Tide",
                std::string(EventID::UIHome_OnPreviewSongStart)},
               true);
  }
  Sound& Bg(AudioManager& manager) { return *manager.FindSound("bgsound"); }

  SongInfo::Clip full;
  SongInfo::Clip demo;
};

}  // namespace

// SongInfo keeps its clips private; loading them for real is the catalogue tests' business.
namespace Ryzo::Scripts::Audio {
// Has to live in SongInfo's own namespace and not in the unnamed one, or it would be a different
// type without access to the private clips.
struct SongInfoTestAccess {
  static void Set(SongInfo& song, SongInfo::Clip full, SongInfo::Clip demo) {
    song._full.clip = std::move(full);
    song._demo.clip = std::move(demo);
  }
};
}  // namespace Ryzo::Scripts::Audio

namespace {

void AudioManagerTest::SetClips(SongInfo& song, SongInfo::Clip fullClip, SongInfo::Clip demoClip) {
  Ryzo::Scripts::Audio::SongInfoTestAccess::Set(song, std::move(fullClip), std::move(demoClip));
}

TEST_F(AudioManagerTest, FirstStartTurnsEverySettingOnInOrderAndALaterStartKeepsThem) {
  log.Listen({std::string(EventID::Audio_OnBgSoundValueChange), std::string(EventID::Audio_OnUxSoundValueChange),
              std::string(EventID::Audio_OnVibrationValueChange)});
  // Listening starts before the manager exists because the settings are announced while it starts
  // up.
  Manager();
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"Audio_OnBgSoundValueChange=1", "Audio_OnUxSoundValueChange=1",
                                                    "Audio_OnVibrationValueChange=1"}));
  AudioManager::SetUxSoundValue(false);
  // Drops the event of the change just made, so that the check after the relaunch sees only what
  // the second start announces.
  log.Clear();
  Relaunch();
  auto& manager = Manager();
  EXPECT_TRUE(log.Events().empty());
  EXPECT_FALSE(AudioManager::UxSoundValue());
  EXPECT_EQ(manager.FindSound("tap")->Volume(), 0) << "effects start muted when sound effects are off";
  EXPECT_EQ(Bg(manager).Volume(), 1);
  EXPECT_TRUE(engine::FindObjectByName("Audio_tap"));
}

TEST_F(AudioManagerTest, AFeaturedSongPreviewsItsFullClipAndOthersTheirDemo) {
  auto& manager = Manager();
  for (bool featured : {true, false}) {
    auto song = Song("Tide", featured);
    manager.PlayBGMSong(song, false);
    // Compares pointers, and full and demo were replaced by the Song call in this same round.
    EXPECT_EQ(Bg(manager).Clip(), featured ? full : demo);
    EXPECT_TRUE(manager.IsPlayingBGMSong("Tide"));
    EXPECT_FALSE(manager.IsPlayingBGMSong("Other"));
  }
}

TEST_F(AudioManagerTest, PreviewAnnouncesStopThenStartAndFadesIn) {
  auto& manager = Manager();
  ListenPreview();
  manager.PlayBGMSong(Song("Tide", false), true);
  EXPECT_EQ(log.Events(),
            (std::vector<std::string>{"UIHome_OnPreviewSongStop=", "UIHome_OnPreviewSongStart_ID:Tide=",
                                      "UIHome_OnPreviewSongStart_ID:=Tide"}));
  // Forces silence so that the rise measured below has to come from the fade. Part way through,
  // the volume lies between the two bounds, and after the further steps it has reached exactly 1.
  Bg(manager).SetVolume(0);
  Step();
  EXPECT_TRUE(manager.IsPlayingBGMSong());
  Step(6);
  EXPECT_GT(Bg(manager).Volume(), 0.2f);
  EXPECT_LT(Bg(manager).Volume(), 1.0f);
  Step(15);
  EXPECT_EQ(Bg(manager).Volume(), 1.0f);
}

TEST_F(AudioManagerTest, WithMusicOffAPreviewOnlyAnnouncesTheStopAndChangesTheClip) {
  auto& manager = Manager();
  AudioManager::SetBgSoundValue(false);
  ListenPreview();
  manager.PlayBGMSong(Song("Tide", false), true);
  Step(20);
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"UIHome_OnPreviewSongStop="}));
  // The clip is changed even though nothing plays, while the start is neither announced nor
  // carried out.
  EXPECT_EQ(Bg(manager).Clip(), demo);
  EXPECT_FALSE(manager.IsPlayingBGMSong());
  log.Clear();
  // With music off and no preview playing there is nothing to stop, so no stop is announced.
  manager.StopBGMSong(true);
  EXPECT_TRUE(log.Events().empty());
}

TEST_F(AudioManagerTest, SwitchingMusicOffFadesThePreviewWithoutStoppingItAndOnRestartsIt) {
  auto& manager = Manager();
  manager.PlayBGMSong(Song("Tide", false), false);
  Step(30);
  // The fade-out has to begin at full volume, or the silence checked below would prove nothing.
  ASSERT_EQ(Bg(manager).Volume(), 1.0f);
  AudioManager::SetBgSoundValue(false);
  Step(20);
  EXPECT_EQ(Bg(manager).Volume(), 0.0f);
  EXPECT_TRUE(manager.IsPlayingBGMSong()) << "it plays on, silently";

  AudioManager::SetBgSoundValue(true);
  Step(2);
  EXPECT_TRUE(manager.IsPlayingBGMSong());
  // A volume below 1 right after switching on shows that the music fades in again instead of
  // jumping back to full.
  EXPECT_LT(Bg(manager).Volume(), 1.0f);
  Step(20);
  EXPECT_EQ(Bg(manager).Volume(), 1.0f);
}

TEST_F(AudioManagerTest, AStopFadingOutDoesNotSilenceAPreviewStartedRightAfter) {
  auto& manager = Manager();
  manager.PlayBGMSong(Song("Tide", false), false);
  Step(2);
  manager.StopBGMSong(true);
  Step(3);
  // The new preview starts while the old fade-out is still running. A fade that was not cancelled
  // would take the volume down and stop the sound within the 40 steps that follow.
  manager.PlayBGMSong(Song("Tide", false), true);
  Step(40);
  EXPECT_TRUE(manager.IsPlayingBGMSong());
  EXPECT_EQ(Bg(manager).Volume(), 1.0f);

  // The same stop left undisturbed does end the music within 40 steps, which shows that the wait
  // above was long enough.
  manager.StopBGMSong(true);
  Step(40);
  EXPECT_FALSE(manager.IsPlayingBGMSong());
}

TEST_F(AudioManagerTest, VibrationPulsesOnlyWhenOnAndOnceWhenSwitchedOn) {
  Manager();
  struct Case {
    const char* what;
    std::function<void()> act;
    int pulses;
  };
  // The rows depend on their order, since each starts from the setting the one before left. The
  // first relies on a first start having turned vibration on; switching it on later gives one
  // pulse by itself.
  const Case cases[] = {
      {"pulse while on", [] { AudioManager::PlayVibration(); }, 1},
      {"switch off", [] { AudioManager::SetVibrationValue(false); }, 0},
      {"pulse while off", [] { AudioManager::PlayVibration(); }, 0},
      {"switch on", [] { AudioManager::SetVibrationValue(true); }, 1},
  };
  for (const Case& c : cases) {
    // The pulse count is shared and keeps growing, so each case measures only its own difference.
    const int before = engine::Haptics::PulseCount();
    c.act();
    EXPECT_EQ(engine::Haptics::PulseCount() - before, c.pulses) << c.what;
  }
}

TEST_F(AudioManagerTest, WithoutAPreviewSoundRequestsAreIgnored) {
  auto& object = engine::SceneObject::Create("Audio");
  // No sounds are given to this manager, so there is no "bgsound" for the requests to act on, and
  // they must pass without effect.
  auto& manager = object.AddComponent<AudioManager>();
  manager.PlayBGMSong(Song("Tide", false), true);
  manager.StopBGMSong(true);
  Step(20);
  EXPECT_FALSE(manager.IsPlayingBGMSong());
}

// The effects against the audio layer: a null device on a hand-stepped clock hears each play, and the
// manager says what it asked for.
class SoundEffectTest : public AudioManagerTest {
 protected:
  SoundEffectTest() {
    // The event is static and can outlive the fixture, so the listener holds its own shared
    // pointer to the list instead of capturing this.
    AudioManager::SoundPlayed().AddListener([played = played](std::string_view name) { played->emplace_back(name); });
  }
  // Effects of a constant level, so that what the device hears tells how many play at once.
  AudioManager& Manager() {
    auto& object = engine::SceneObject::Create("Audio");
    object.SetActive(false);
    auto& manager = object.AddComponent<AudioManager>();
    for (std::string_view name : SoundEffect::All)
      manager.sounds.push_back(Sound{.clipName = std::string(name), .clip = Level(std::string(name))});
    object.SetActive(true);
    return manager;
  }
  static std::shared_ptr<const engine::AudioClip> Level(const std::string& name) {
    return engine::AudioClip::FromSamples(name, 8000, 1, std::vector<std::int16_t>(1600, 8192));  // 0.2 s at 0.25
  }
  // Keeps the largest absolute sample over all blocks since the last reset, because one device
  // update may deliver several blocks.
  void Listen(std::span<const float> block) {
    for (float x : block) loudest = std::max(loudest, std::fabs(x));
  }
  // Runs the device on by `seconds`; returns the loudest sample it heard meanwhile.
  float Hear(double seconds) {
    loudest = 0;
    // The device takes its time from this clock, so moving it on before the update is what makes
    // the device run for that many seconds.
    now += seconds;
    output->Update();
    return loudest;
  }

  double now = 0;
  float loudest = 0;
  // The callbacks use now and loudest through this, so those two are declared first: they are then
  // initialised before the device opens and still exist while it is destroyed.
  std::shared_ptr<engine::AudioSystem> output =
      engine::AudioSystem::Open({.device = engine::AudioDeviceKind::Null,
                                 .clock = [this] { return now; },
                                 .onNullBlock = [this](std::span<const float> block) { Listen(block); }});
  std::shared_ptr<std::vector<std::string>> played = std::make_shared<std::vector<std::string>>();
};

TEST_F(SoundEffectTest, EffectsRingOverEachOtherAndTheSoundSettingSilencesThemAtOnce) {
  auto& manager = Manager();
  manager.PlaySound(SoundEffect::Land);
  EXPECT_NEAR(Hear(0.05), 0.25f, 0.01f);
  manager.PlaySound(SoundEffect::Land);
  // The clips hold a constant 0.25 for 0.2 s. The second starts 0.05 s into the first, so both
  // sound together and add up to 0.5.
  EXPECT_NEAR(Hear(0.05), 0.5f, 0.01f) << "a second landing cut the first short";
  // Lets the tails run out; the result is ignored because it still contains them. The first clip
  // has 0.1 s left and the second 0.15 s, so 0.3 s covers both.
  Hear(0.3);
  EXPECT_EQ(Hear(0.1), 0.0f) << "both rang out and ended";

  AudioManager::SetUxSoundValue(false);
  manager.PlaySound(SoundEffect::Coin);
  EXPECT_EQ(Hear(0.1), 0.0f);
  AudioManager::SetUxSoundValue(true);
  manager.PlaySound(SoundEffect::Coin);
  EXPECT_GT(Hear(0.1), 0.2f);
  manager.PlaySound("no such sound");
  // Neither the coin asked for while effects were off nor the unknown name is reported, which
  // leaves one "coin" in the list.
  EXPECT_EQ(*played, (std::vector<std::string>{"land", "land", "coin"}));
}

TEST_F(SoundEffectTest, ClicksAndRisingCoinsPlayTheirEffects) {
  Manager();
  auto& object = engine::SceneObject::Create("Button");
  auto& button = object.AddComponent<engine::Button>();
  auto& soundSwitch = engine::SceneObject::Create("Switch").AddComponent<engine::Button>();
  // Clicking this button flips the setting. The two switch cases below show that the click sound
  // follows the setting as the listener left it: silent when turned off, heard when turned on.
  soundSwitch.onClick.AddListener([] { AudioManager::SetUxSoundValue(!AudioManager::UxSoundValue()); });
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> plays;
  };
  // Order matters here as well: the coin cases need effects on, which the second click on the
  // switch restores. A rise in the coin count plays the effect and a fall does not.
  const Case cases[] = {
      {"a click", [&] { button.OnPointerClick(engine::PointerEventData{}); }, {"button"}},
      {"a click on a button that may not react",
       [&] {
         button.SetInteractable(false);
         button.OnPointerClick(engine::PointerEventData{});
         button.SetInteractable(true);
       },
       {}},
      {"the sound switch turning effects off", [&] { soundSwitch.OnPointerClick(engine::PointerEventData{}); }, {}},
      {"the sound switch turning them on", [&] { soundSwitch.OnPointerClick(engine::PointerEventData{}); }, {"button"}},
      {"coins paid", [] { GamePref::SetCoinPlayer(GamePref::CoinPlayer() + 40); }, {"coin"}},
      {"coins spent", [] { GamePref::SetCoinPlayer(GamePref::CoinPlayer() - 20); }, {}},
  };
  for (const Case& c : cases) {
    played->clear();
    c.act();
    EXPECT_EQ(*played, c.plays) << c.what;
  }
}

}  // namespace
