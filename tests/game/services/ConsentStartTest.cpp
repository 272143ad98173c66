// The start of the services: the consent step first, then the ad platform; the answer kept across starts.
#include "ServicesFixture.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/standin/GameHold.h"

namespace servicestest {
namespace {

class ConsentStartTest : public ServicesTest {
 protected:
  // Needs Start first, because services() dereferences an optional that is empty until then.
  // Looked up on each call, since a relaunch replaces the services and their dialog.
  ConsentDialog& dialog() { return *services().consent.Dialog(); }
};

// Each button gets two starts: one on an empty store, where the form must hold everything back
// until the tap, and one on the store that the tap left behind.
TEST_F(ConsentStartTest, FirstStartAsksThenStartsTheAdverts) {
  struct Case {
    const char* button;
    int stored;
    const char* notice;
  };
  for (const Case& c : {Case{"Accept", 1, "consent accepted"}, Case{"Decline", 0, "consent declined"}}) {
    SCOPED_TRACE(c.button);
    Relaunch();
    // Relaunch reopens the same preferences file, so the Decline round would otherwise find the 1
    // stored by Accept and show no form.
    engine::PlayerPrefs::Shared().DeleteAll();
    Start(StandInScenario{}, /*consentGiven=*/false);
    ASSERT_TRUE(RunUntil([&] { return dialog().IsShowing(); }));
    EXPECT_EQ(engine::Time::targetFrameRate(), PelboBridge::kTargetFrameRate);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the game waits behind the form
    // Five seconds without a tap must change nothing: the adverts wait for the answer, not for a
    // timeout.
    Run(5.0);
    EXPECT_FALSE(services().gdprScript.ShowGDPRPopupDone);
    EXPECT_FALSE(services().network.IsInitialized());
    EXPECT_TRUE(trace.empty());

    TapButton(dialog().gameObject(), c.button);
    EXPECT_FALSE(dialog().IsShowing());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The default of -1 tells a missing answer apart from a stored 0, which means declined.
    EXPECT_EQ(engine::PlayerPrefs::Shared().GetInt(StandInConsent::kAnswerKey, -1), c.stored);
    ASSERT_TRUE(RunUntil([&] { return services().network.IsInitialized(); }));
    EXPECT_TRUE(services().gdprScript.ShowGDPRPopupDone);
    // The platform's start loads a rewarded advert and asks for an app-open one.
    EXPECT_TRUE(RunUntil([&] { return services().adsManager.isAvailableVideo(); }));
    EXPECT_EQ(services().network.LoadsStarted(AdFormat::AppOpen), 1);
    // The whole trace is compared, so the consent notice must come before the first advert
    // request, and the adverts start after a refusal as well.
    EXPECT_EQ(trace, (std::vector<std::string>{c.notice, "ad.request app_open"}));

    // The next start keeps the answer: no form, the adverts start at once.
    Relaunch();
    // With consentGiven false, Start writes no answer of its own, so the one used here can only
    // come from the file.
    Start(StandInScenario{}, /*consentGiven=*/false);
    ASSERT_TRUE(RunUntil([&] { return services().network.IsInitialized(); }, 1.0));
    EXPECT_FALSE(dialog().IsShowing());
    EXPECT_EQ(trace.front(), c.notice);
    EXPECT_EQ(GameHold::ActiveHolds(), 0);
  }
}

// Covers both places where the consent step can fail, the information update and the loading of
// the form. Neither may block the adverts.
TEST_F(ConsentStartTest, AConsentFailureIsLoggedAndTheAdvertsStartAllTheSame) {
  struct Case {
    const char* scenario;
    const char* error;
  };
  const Case cases[] = {
      {R"({"consent": {"info": "error"}})", "Consent information could not be updated (stand-in scenario)"},
      {R"({"consent": {"form": "error"}})", "Consent form could not be loaded (stand-in scenario)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    Relaunch();
    engine::PlayerPrefs::Shared().DeleteAll();
    log.Clear();
    Start(c.scenario, /*consentGiven=*/false);
    ASSERT_TRUE(RunUntil([&] { return services().network.IsInitialized(); }, 1.0));
    EXPECT_FALSE(dialog().IsShowing());
    EXPECT_TRUE(services().gdprScript.ShowGDPRPopupDone);
    EXPECT_TRUE(HasLog(c.error));
    EXPECT_EQ(trace.front(), "consent unknown");
    // A failure is not stored as an answer, so the key stays absent, as it is before a first
    // start.
    EXPECT_FALSE(engine::PlayerPrefs::Shared().HasKey(StandInConsent::kAnswerKey));
  }
}

TEST_F(ConsentStartTest, ThePrivacyOptionsFormChangesAStandingAnswer) {
  Start();  // accepted on an earlier start
  ASSERT_TRUE(RunUntil([&] { return services().network.IsInitialized(); }, 1.0));
  // A counter rather than a flag, so that a second call of the first callback would show.
  int done = 0;
  services().consent.ShowPrivacyOptionsForm([&](const std::optional<FormError>& error) {
    EXPECT_FALSE(error);
    ++done;
  });
  ASSERT_TRUE(dialog().IsShowing());
  // Asked again while it is up: refused, and the first request still hears its answer.
  std::optional<FormError> second;
  services().consent.ShowPrivacyOptionsForm([&](const std::optional<FormError>& error) { second = error; });
  // The refusal is given time to arrive through the callback; the form stays up for the first
  // request meanwhile.
  Frames(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->message, "Consent form is already shown");
  TapButton(dialog().gameObject(), "Decline");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(services().consent.Status(), ConsentStatus::Declined);
  // Start had stored 1, so the 0 shows that the new answer replaced the old one in the store as
  // well as in Status.
  EXPECT_EQ(engine::PlayerPrefs::Shared().GetInt(StandInConsent::kAnswerKey, -1), 0);
}

TEST_F(ConsentStartTest, ASecondBridgeDestroysItsOwnObject) {
  Start();
  Frames(1);
  engine::SceneObject& second = engine::SceneObject::Create("Second");
  engine::Ref<AdsBridge> other = &second.AddComponent<AdsBridge>();
  // No frame runs between AddComponent and this check, so the reference must already be empty by
  // then, while the first bridge stays the instance.
  EXPECT_FALSE(other);
  EXPECT_EQ(AdsBridge::instance(), &services().adsBridge);
}

}  // namespace
}  // namespace servicestest
