#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/event/Event.h"

using ::testing::ElementsAre;

namespace {

struct Listener {
  std::string name;
  std::vector<std::string>* journal;
  bs::Event<>* event = nullptr;
  Listener* victim = nullptr;    // unsubscribed by this one during a raise
  Listener* newcomer = nullptr;  // subscribed by this one during its next call
  bool unsubscribeSelf = false;
  int raisesAgain = 0;  // times this one raises the event from its handler

  void OnRaised() {
    journal->push_back(name);
    if (victim) event->Unsubscribe<&Listener::OnRaised>(victim);
    if (newcomer) event->Subscribe<&Listener::OnRaised>(std::exchange(newcomer, nullptr));
    if (unsubscribeSelf) event->Unsubscribe<&Listener::OnRaised>(this);
    if (raisesAgain > 0) {
      --raisesAgain;
      event->Raise();
    }
  }
  void OnValue(int v) { journal->push_back(name + "=" + std::to_string(v)); }
};

struct EventTest : ::testing::Test {
  std::vector<std::string> journal;
  bs::Event<> event{"testEvent"};
  Listener a{"a", &journal, &event}, b{"b", &journal, &event}, c{"c", &journal, &event};
};

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
  event.Subscribe<&Listener::OnRaised>(&b);
  event.Subscribe<&Listener::OnRaised>(&a);
  event.Subscribe<&Listener::OnRaised>(&c);
  event.Raise();
  EXPECT_THAT(journal, ElementsAre("b", "a", "c"));
  event.Unsubscribe<&Listener::OnRaised>(&a);
  event.Raise();
  EXPECT_THAT(journal, ElementsAre("b", "a", "c", "b", "c"));
}

TEST_F(EventTest, ARaiseWorksOnTheListAsItBegan) {
  a.victim = &b;    // removed during the raise: still called this once
  a.newcomer = &c;  // added during the raise: waits for the next one
  event.Subscribe<&Listener::OnRaised>(&a);
  event.Subscribe<&Listener::OnRaised>(&b);
  event.Raise();
  EXPECT_THAT(journal, ElementsAre("a", "b"));
  journal.clear();
  a.victim = a.newcomer = nullptr;
  event.Raise();
  EXPECT_THAT(journal, ElementsAre("a", "c"));
}

TEST_F(EventTest, AHandlerMayUnsubscribeItselfDuringARaise) {
  a.unsubscribeSelf = true;
  event.Subscribe<&Listener::OnRaised>(&a);
  event.Subscribe<&Listener::OnRaised>(&b);
  event.Raise();
  event.Raise();
  EXPECT_THAT(journal, ElementsAre("a", "b", "b"));
  EXPECT_EQ(event.subscriberCount(), 1u);
}

// Each raise, the inner one too, works on the list as it stood when it began.
TEST_F(EventTest, AHandlerMayRaiseItsOwnEvent) {
  a.raisesAgain = 1;
  b.newcomer = &c;           // subscribed during the inner raise: called by neither
  b.unsubscribeSelf = true;  // removed during the inner raise: the outer one still calls it
  event.Subscribe<&Listener::OnRaised>(&a);
  event.Subscribe<&Listener::OnRaised>(&b);
  event.Raise();
  EXPECT_THAT(journal, ElementsAre("a", "a", "b", "b"));
  journal.clear();
  event.Raise();
  EXPECT_THAT(journal, ElementsAre("a", "c"));
}

// The monitor hears each raise once, however many handlers hear it, and also
// a raise nobody listens to (a replay's report holds every raised event).
TEST_F(EventTest, TheMonitorHearsEveryRaiseOnceHeardOrNot) {
  std::vector<std::string> raised;
  bs::EventMonitor::SetWatcher([&](const char* name) { raised.push_back(name); });
  event.Raise();
  EXPECT_THAT(raised, ElementsAre("testEvent")) << "no subscriber";
  event.Subscribe<&Listener::OnRaised>(&a);
  event.Subscribe<&Listener::OnRaised>(&b);
  event.Raise();
  EXPECT_THAT(raised, ElementsAre("testEvent", "testEvent")) << "two subscribers";
  a.raisesAgain = 1;
  event.Raise();
  EXPECT_EQ(raised.size(), 4u) << "a raise from a handler is a raise of its own";
  event.Unsubscribe<&Listener::OnRaised>(&a);
  event.Unsubscribe<&Listener::OnRaised>(&b);
  event.Raise();
  bs::EventMonitor::ClearWatcher();
  EXPECT_EQ(raised.size(), 5u) << "all unsubscribed";
  EXPECT_THAT(journal, ElementsAre("a", "b", "a", "a", "b", "b"));
}

TEST_F(EventTest, CarriesOneArgumentAndTakesPlainHandlers) {
  bs::Event<int> valued{"valued"};
  valued.Subscribe<&Listener::OnValue>(&a);
  int sum = 0;
  auto id = valued.Subscribe([&](int v) { sum += v; });
  valued.Raise(3);
  valued.Unsubscribe(id);
  valued.Raise(4);
  EXPECT_THAT(journal, ElementsAre("a=3", "a=4"));
  EXPECT_EQ(sum, 3);
}

// Subscribes when enabled and forgets to unsubscribe.
struct Careless : bs::Component {
  explicit Careless(bs::Event<>& event) : event_(event) {}
  static inline int calls = 0;  // not a member: a call that reaches a destroyed one still shows
  void OnEnable() override { event_.Subscribe<&Careless::Hear>(this); }
  void Hear() { ++calls; }

 private:
  bs::Event<>& event_;
};

struct ComponentSubscriberTest : EventTest {
  bs::Engine engine;
  bs::Scene& scene = engine.scenes().active();
  std::vector<std::string> raised;
  ComponentSubscriberTest() {
    Careless::calls = 0;
    bs::EventMonitor::SetWatcher([this](const char* name) { raised.push_back(name); });
  }
  ~ComponentSubscriberTest() override { bs::EventMonitor::ClearWatcher(); }
  // Destroys a careless subscriber; a newcomer takes its slot in the handle table.
  Careless& Replace(Careless& careless) {
    const std::uint32_t slot = careless.handleIndex();
    scene.Destroy(careless.gameObject());
    scene.FlushDestroyed();
    auto& newcomer = scene.CreateObject("newcomer").AddComponent<Careless>(event);
    EXPECT_EQ(newcomer.handleIndex(), slot) << "meant to take the dead one's slot";
    return newcomer;
  }
};

TEST_F(ComponentSubscriberTest, ADestroyedSubscriberIsSkippedAndReportedOnce) {
  auto& careless = scene.CreateObject("careless").AddComponent<Careless>(event);
  event.Subscribe<&Listener::OnRaised>(&a);
  Replace(careless);
  bs::LogCapture log;
  event.Raise();
  event.Raise();
  EXPECT_EQ(Careless::calls, 2);  // the newcomer, once a raise, never through the dead one's subscription
  EXPECT_THAT(journal, ElementsAre("a", "a"));
  EXPECT_EQ(log.Count(bs::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(bs::LogLevel::Error, "testEvent"));
  EXPECT_EQ(event.subscriberCount(), 2u);
}

// Often at the dead one's address too: unsubscribing removes the newcomer's own
// subscription. An event whose subscribers are all gone calls nobody, though
// its raise is still told.
TEST_F(ComponentSubscriberTest, ANewcomerUnsubscribesItsOwnSubscriptionOnly) {
  auto& careless = scene.CreateObject("careless").AddComponent<Careless>(event);
  auto& newcomer = Replace(careless);
  event.Unsubscribe<&Careless::Hear>(&newcomer);
  EXPECT_EQ(event.subscriberCount(), 0u);
  bs::LogCapture log;
  event.Raise();
  EXPECT_EQ(Careless::calls, 0);
  EXPECT_THAT(raised, ElementsAre("testEvent"));
  EXPECT_EQ(log.Count(bs::LogLevel::Error), 1);
}

}  // namespace
