// The banner area probes the connection with a request moved on per frame, never a blocking call.
#include <chrono>
#include <thread>

#include "ServicesFixture.h"
#include "common/LoopbackServer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "services/ShowBanner.h"

namespace servicestest {
namespace {

class ShowBannerTest : public ServicesTest {
 protected:
  // A banner area probing url, its strip shown at first.
  ShowBanner& Banner(const std::string& url) {
    engine::SceneObject& object = engine::SceneObject::Create("Banner");
    object.SetActive(false);
    engine::SceneObject& strip = engine::SceneObject::Create("Panel Black", &object.transform());
    auto& banner = object.AddComponent<ShowBanner>();
    banner.panelBlack = &strip;
    banner.probeUrl = url;
    object.SetActive(true);
    return banner;
  }
  // Frames until the probe answered, on the real clock the server answers by.
  bool AwaitProbe(const ShowBanner& banner) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (banner.IsProbing() && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !banner.IsProbing();
  }
};

TEST_F(ShowBannerTest, TheStripShowsOnlyWhenTheProbeGetsABody) {
  testing_net::LoopbackServer server([](httplib::Server& routes) {
    routes.Get("/page", [](const auto&, auto& response) { response.set_content("<html>hi</html>", "text/html"); });
    routes.Get("/empty", [](const auto&, auto& response) { response.set_content("", "text/html"); });
    routes.Get("/slow", [](const auto&, auto& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      response.set_content("late", "text/plain");
    });
  });
  struct Case {
    std::string url;
    bool connected;
  };
  const Case cases[] = {
      {server.Url("/page"), true},    {server.Url("/slow"), true},
      {server.Url("/empty"), false},  {server.Url("/missing"), false},  // an error status is no connection
      {"http://127.0.0.1:9/", false},                                   // nothing listens
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const int hides = services().network.bannerHideRequests();
    ShowBanner& banner = Banner(c.url);
    // The frame that starts the probe returns at once; the answer comes in a later one.
    EXPECT_TRUE(banner.IsProbing());
    ASSERT_TRUE(AwaitProbe(banner));
    EXPECT_EQ(banner.panelBlack->activeSelf(), c.connected);
    EXPECT_EQ(services().network.bannerHideRequests(), hides + (c.connected ? 0 : 1));
    engine::DestroyImmediate(banner.gameObject());
    EXPECT_EQ(services().network.bannerHideRequests(), hides + (c.connected ? 1 : 2));
  }
}

}  // namespace
}  // namespace servicestest
