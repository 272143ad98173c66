/*
 * Exercises the event bus without a running application: registration and removal, emit order, log
 * lines, stored data and delayed emits, which Poll delivers here. Most callbacks append a tag to a
 * shared vector, so a test reads what ran, and in which order, from its contents. Clearing the
 * listeners leaves stored data and senders in place, which is why event names differ between tests
 * and pending counts are compared with a starting value.
 */
#include "toolkit/VelEventManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "toolkit/EventID.h"

namespace Vel_Package {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using toolkit_test::LogCapture;

// The bus is process-wide: each test starts without listeners and uses names of its own.
class VelEventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { VelEventManager::StopAllListeners(); }
  // Recorded callbacks capture the fixture, so none may stay registered once it is destroyed.
  void TearDown() override { VelEventManager::StopAllListeners(); }

  // Each call makes a distinct callback, even for the same tag. To stop a listener later, keep the
  // returned object and pass that one to StopListening.
  VelCallback Record(std::string tag) {
    return VelCallback([this, tag] { calls.push_back(tag); });
  }

  std::vector<std::string> calls;
};

TEST_F(VelEventManagerTest, UnregisteredEmitIsSilentButKeepsTheSender) {
  LogCapture log;
  // A bare bool selects the log flag, not the sender. Nothing is logged all the same, because the
  // name has no entry.
  VelEventManager::EmitEvent("Unheard", true);
  VelEventManager::EmitEvent("Unheard", 0.5f, true);
  VelEventManager::StopListening("Unheard", Record("a"), true);
  VelEventManager::EmitEvent("Unheard", std::any(42), true);
  EXPECT_THAT(log.Lines(), IsEmpty());
  EXPECT_FALSE(VelEventManager::EventExists("Unheard"));
  // The sender is recorded even though nobody is registered for the name.
  EXPECT_EQ(std::any_cast<int>(VelEventManager::GetSender("Unheard")), 42);

  const std::size_t pendingBefore = VelEventManager::PendingDelayedCount();
  // The sender is replaced at once, but without an entry for the name no delayed call is queued.
  VelEventManager::EmitEvent("Unheard", 0.5f, std::any(std::string("late")));
  EXPECT_EQ(std::any_cast<std::string>(VelEventManager::GetSender("Unheard")), "late");
  EXPECT_EQ(VelEventManager::PendingDelayedCount(), pendingBefore);
}

TEST_F(VelEventManagerTest, CallbacksRunInRegistrationOrderOncePerRegistration) {
  VelCallback twice = Record("twice");
  VelEventManager::StartListening("Order", Record("first"));
  VelEventManager::StartListening("Order", twice);
  VelEventManager::StartListening("Order", Record("last"));
  VelEventManager::StartListening("Order", twice);
  VelEventManager::EmitEvent("Order");
  EXPECT_THAT(calls, ElementsAre("first", "twice", "last", "twice"));

  calls.clear();
  // A single stop removes both registrations of the callback, and the others keep their order.
  VelEventManager::StopListening("Order", twice);
  VelEventManager::EmitEvent("Order");
  EXPECT_THAT(calls, ElementsAre("first", "last"));
}

TEST_F(VelEventManagerTest, NamesAreExactAndCaseSensitive) {
  VelEventManager::StartListening("Gameplay_OnStartGameplay", Record("hit"));
  VelEventManager::EmitEvent("gameplay_onstartgameplay");
  // The trailing space alone makes this a different name.
  VelEventManager::EmitEvent("Gameplay_OnStartGameplay ");
  EXPECT_THAT(calls, IsEmpty());
  // Also pins the constant to the exact spelling registered above.
  VelEventManager::EmitEvent(EventID::Gameplay_OnStartGameplay);
  EXPECT_THAT(calls, ElementsAre("hit"));
}

TEST_F(VelEventManagerTest, StoppingTheLastCallbackKeepsTheName) {
  VelCallback only = Record("only");
  VelEventManager::StartListening("Kept", only);
  VelEventManager::StopListening("Kept", only);
  VelEventManager::EmitEvent("Kept");
  EXPECT_THAT(calls, IsEmpty());
  // The entry stays with an empty callback list, and both queries look at entries, not at
  // callbacks. StopAllListeners is what removes them.
  EXPECT_TRUE(VelEventManager::EventExists("Kept"));
  EXPECT_TRUE(VelEventManager::IsListening());
}

TEST_F(VelEventManagerTest, SeparatelyMadeCallbacksFromOneLambdaAreDistinct) {
  auto body = [this] { calls.push_back("x"); };
  VelCallback a(body);
  VelEventManager::StartListening("Distinct", a);
  // Wrapping the same lambda again gives a callback with an identity of its own, so stopping the
  // first leaves this one registered and a single "x" is recorded.
  VelEventManager::StartListening("Distinct", VelCallback(body));
  VelEventManager::StopListening("Distinct", a);
  VelEventManager::EmitEvent("Distinct");
  EXPECT_THAT(calls, ElementsAre("x"));
}

struct CoinLabel {
  int updates = 0;
  void OnCoinChange() { ++updates; }
  void OnOther() {}
};

TEST_F(VelEventManagerTest, MethodCallbacksStopWithAFreshlyMadeOne) {
  CoinLabel label, other;
  // CoinLabel is a plain struct with no engine lifetime to follow, so the liveness check is
  // supplied by hand.
  auto alive = [] { return true; };
  VelEventManager::StartListening("Coins", {&label, &CoinLabel::OnCoinChange, alive});
  VelEventManager::StartListening("Coins", {&other, &CoinLabel::OnCoinChange, alive});
  VelEventManager::StartListening("Coins", {&label, &CoinLabel::OnOther, alive});
  VelEventManager::EmitEvent("Coins");
  EXPECT_EQ(label.updates, 1);

  // Matching goes by object and method together: the same method on the other label and the other
  // method on this label both stay registered.
  VelEventManager::StopListening("Coins", {&label, &CoinLabel::OnCoinChange, alive});
  VelEventManager::EmitEvent("Coins");
  EXPECT_EQ(label.updates, 1);
  EXPECT_EQ(other.updates, 2);
}

TEST_F(VelEventManagerTest, DeadOwnersAreSkippedSilently) {
  bool ownerAlive = true;
  // The check captures the flag by reference and is asked at emit time, so an owner that dies
  // after registering is still caught.
  VelEventManager::StartListening("Screen", {[&] { return ownerAlive; }, [this] { calls.push_back("stale"); }});
  VelEventManager::StartListening("Screen", Record("live"));
  ownerAlive = false;
  VelEventManager::EmitEvent("Screen");
  EXPECT_THAT(calls, ElementsAre("live"));
}

TEST_F(VelEventManagerTest, SubscribingDuringAnEmitWaitsForTheNextEmit) {
  VelEventManager::StartListening("Chain", [this] {
    calls.push_back("outer");
    // Adds to the list that is being emitted. The running emit must not reach the new callback, or
    // "inner" would already show up in the first round.
    VelEventManager::StartListening("Chain", Record("inner"));
  });
  VelEventManager::EmitEvent("Chain");
  EXPECT_THAT(calls, ElementsAre("outer"));
  calls.clear();
  VelEventManager::EmitEvent("Chain");
  // The second emit registers one more "inner", which again has to wait, so only the one from the
  // first round runs.
  EXPECT_THAT(calls, ElementsAre("outer", "inner"));
}

TEST_F(VelEventManagerTest, StopAllListenersEmptiesTheTableButKeepsDataAndSenders) {
  VelEventManager::StartListening("Wiped", Record("wiped"));
  VelEventManager::SetData("Wiped", 5);
  VelEventManager::EmitEvent("Wiped", std::any(std::string("me")));
  // The emit above was needed to record a sender, but it also ran the callback, so its tag is
  // dropped here.
  calls.clear();

  VelEventManager::StopAllListeners();
  EXPECT_FALSE(VelEventManager::IsListening());
  EXPECT_FALSE(VelEventManager::EventExists("Wiped"));
  VelEventManager::EmitEvent("Wiped");
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_EQ(VelEventManager::GetDataInt("Wiped"), 5);
  // The emit after the wipe named no sender, and such an emit leaves the recorded one alone.
  EXPECT_EQ(std::any_cast<std::string>(VelEventManager::GetSender("Wiped")), "me");

  VelEventManager::StartListening("Again", Record("again"));
  EXPECT_TRUE(VelEventManager::IsListening());
}

TEST_F(VelEventManagerTest, LogLinesOnlyWhenAsked) {
  VelEventManager::StartListening("Logged", Record("x"), true);
  VelEventManager::StartListening("Logged", Record("y"));
  // Capturing starts after the registrations because the first of them logs a line itself.
  LogCapture log;
  VelEventManager::EmitEvent("Logged");
  VelEventManager::EmitEvent("Logged", std::any(3));
  EXPECT_THAT(log.Lines(), IsEmpty());

  VelEventManager::EmitEvent("Logged", true);
  VelEventManager::EmitEvent("Logged", std::any(3), true);
  // An empty sender still counts as given, so the label is printed with nothing after it.
  VelEventManager::EmitEvent("Logged", std::any(), true);
  VelEventManager::EmitEvent("Logged", "Neon Tide", true);
  // Wrapped in std::any, true is the sender and prints as "True"; the bare true is what asks for
  // the log line.
  VelEventManager::EmitEvent("Logged", std::any(true), true);
  // The delay is logged even when it is zero and the event goes out at once.
  VelEventManager::EmitEvent("Logged", 0.0f, true);
  VelEventManager::EmitEvent("Logged", 1.5f, std::any(2.25f), true);
  // This callback was never registered, but the name has an entry, and that is enough for the line
  // to be logged.
  VelEventManager::StopListening("Logged", Record("z"), true);
  EXPECT_THAT(log.Texts(), ElementsAre("Emit event: Logged", "Emit event: Logged, sender: 3",
                                       "Emit event: Logged, sender: ", "Emit event: Logged, sender: Neon Tide",
                                       "Emit event: Logged, sender: True", "Emit event: Logged, delay: 0",
                                       "Emit event: Logged, delay: 1.5, sender: 2.25", "Stop listening: Logged"));
  for (const auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info);
}

TEST_F(VelEventManagerTest, StartListeningLogs) {
  LogCapture log;
  VelEventManager::StartListening("Started", Record("x"), true);
  EXPECT_THAT(log.Texts(), ElementsAre("Start listening: Started"));
}

TEST_F(VelEventManagerTest, EmitEventDataStoresThenEmits) {
  // The callback reads the store while the emit runs, so it sees the value that was stored just
  // before.
  VelEventManager::StartListening("Payload", [this] { calls.push_back(VelEventManager::GetDataString("Payload")); });
  VelEventManager::EmitEventData("Payload", std::string("first"));
  VelEventManager::EmitEventData("Payload", std::string("second"));
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  // An emit never clears what was stored.
  VelEventManager::EmitEvent("Payload");
  EXPECT_THAT(calls, ElementsAre("first", "second", "second"));
}

// What each of the four typed getters should return for one stored value.
struct Getters {
  int asInt;
  float asFloat;
  bool asBool;
  std::string asString;
};

TEST_F(VelEventManagerTest, TypedGettersFallBackToEmptyValues) {
  struct Case {
    const char* name;
    std::any stored;
    // False means SetData is never called, which separates a name that was never stored from one
    // holding an empty value.
    bool store;
    Getters expected;
  };
  // Getters do not convert between types, with two exceptions: a double is readable as float and a
  // string literal as string. The int 7 gives 0.0f as a float, the text "12" gives 0 as an int,
  // and a long is not accepted as an int.
  const Case cases[] = {
      {"Missing", {}, false, {0, 0.0f, false, ""}},
      {"Empty", std::any(), true, {0, 0.0f, false, ""}},
      {"Int", 7, true, {7, 0.0f, false, ""}},
      {"Float", 2.5f, true, {0, 2.5f, false, ""}},
      {"Double", 0.25, true, {0, 0.25f, false, ""}},
      {"Bool", true, true, {0, 0.0f, true, ""}},
      {"String", std::string("12"), true, {0, 0.0f, false, "12"}},
      {"Literal", "lit", true, {0, 0.0f, false, "lit"}},
      {"Long", 7L, true, {0, 0.0f, false, ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("Getter_") + c.name;
    if (c.store) VelEventManager::SetData(name, c.stored);
    EXPECT_EQ(VelEventManager::GetDataInt(name), c.expected.asInt);
    EXPECT_EQ(VelEventManager::GetDataFloat(name), c.expected.asFloat);
    EXPECT_EQ(VelEventManager::GetDataBool(name), c.expected.asBool);
    EXPECT_EQ(VelEventManager::GetDataString(name), c.expected.asString);
    // Storing an empty std::any looks the same to a reader as storing nothing.
    EXPECT_EQ(VelEventManager::GetData(name).has_value(), c.store && c.stored.has_value());
  }
}

TEST_F(VelEventManagerTest, SetDataReplaces) {
  VelEventManager::SetData("Replaced", 1);
  VelEventManager::SetData("Replaced", std::string("now text"));
  // The old int is gone, not kept beside the text, so the int getter falls back to 0.
  EXPECT_EQ(VelEventManager::GetDataInt("Replaced"), 0);
  EXPECT_EQ(VelEventManager::GetDataString("Replaced"), "now text");
}

}  // namespace
}  // namespace Vel_Package

namespace Vel_Package {
namespace {

TEST_F(VelEventManagerTest, NonPositiveDelaysEmitAtOnceAndSubMillisecondOnesWait) {
  const std::size_t pendingBefore = VelEventManager::PendingDelayedCount();
  VelEventManager::StartListening("Soon", Record("soon"));
  VelEventManager::EmitEvent("Soon", 0.0f);
  // Zero and negative delays run the callbacks inside EmitEvent itself and queue nothing.
  VelEventManager::EmitEvent("Soon", -1.0f);
  EXPECT_THAT(calls, ElementsAre("soon", "soon"));
  EXPECT_EQ(VelEventManager::PendingDelayedCount(), pendingBefore);

  calls.clear();
  // 0.4 ms must not be rounded down to an immediate emit: it is queued, and the callback runs only
  // from Poll.
  VelEventManager::EmitEvent("Soon", 0.0004f);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_EQ(VelEventManager::PendingDelayedCount(), pendingBefore + 1);
  VelEventManager::Poll();
  EXPECT_THAT(calls, ElementsAre("soon"));
}

TEST_F(VelEventManagerTest, PendingDelayedEmitFindsNoCallbacksAfterStopAll) {
  VelEventManager::StartListening("Cancelled", Record("late"));
  VelEventManager::EmitEvent("Cancelled", 0.0001f);
  VelEventManager::StopAllListeners();
  // Registers under the same name but in a fresh entry, which the emit already pending must not
  // reach.
  VelEventManager::StartListening("Cancelled", Record("new listener"));
  VelEventManager::Poll();
  // The pending call holds the old event object, emptied by StopAllListeners.
  EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
}  // namespace Vel_Package
