#include "platform/event/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

struct Listener {
  std::string name;
  std::vector<std::string>* journal;
  bs::Event<>* event = nullptr;
  Listener* victim = nullptr;       // unsubscribed by this one during a raise
  Listener* newcomer = nullptr;     // subscribed by this one during a raise
  bool unsubscribeSelf = false;

  void OnRaised() {
    journal->push_back(name);
    if (victim) event->Unsubscribe<&Listener::OnRaised>(victim);
    if (newcomer) event->Subscribe<&Listener::OnRaised>(newcomer);
    if (unsubscribeSelf) event->Unsubscribe<&Listener::OnRaised>(this);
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
  a.victim = &b;     // removed during the raise: still called this once
  a.newcomer = &c;   // added during the raise: waits for the next one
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

TEST_F(EventTest, NotRaisedWithoutSubscribers) {
  std::vector<std::string> raised;
  bs::EventMonitor::SetWatcher([&](const char* name) { raised.push_back(name); });
  event.Raise();
  event.Subscribe<&Listener::OnRaised>(&a);
  event.Raise();
  bs::EventMonitor::ClearWatcher();
  EXPECT_THAT(raised, ElementsAre("testEvent"));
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

}  // namespace
