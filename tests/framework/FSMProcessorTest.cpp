/*
 * Exercises FSMProcessor, which maps keys to shared states and raises exit and enter events on a
 * change, together with the Event class behind those callbacks. The fixture turns each event into
 * a line in one list, so the order of exits and enters can be compared directly. The Event tests
 * pin down what happens when subscribers change the list or throw during a raise.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/FSMProcessor.h"
#include "framework/GameStateID.h"
#include "framework/extensions/LogExtensions.h"

namespace Quorvel {
namespace {

using Extensions::LogExtensions;
using ::testing::ElementsAre;

// A plain struct is enough: the processor stores and returns states without calling anything on
// them.
struct Named {
    std::string name;
};

class FSMProcessorTest : public ::testing::Test {
protected:
    FSMProcessorTest() {
        fsm.OnStateExit.Subscribe(
            [this](GameStateID id) { calls.push_back("exit " + ToString(id)); });
        fsm.OnStateEnter.Subscribe(
            [this](GameStateID id) { calls.push_back("enter " + ToString(id)); });
        // The sink is shared by the whole process and captures this fixture, so the destructor has
        // to replace it before the members it writes to are gone.
        LogExtensions::SetSink([this](std::string_view m) { logged.emplace_back(m); });
        fsm.AddState(GameStateID::Loading, loading);
        fsm.AddState(GameStateID::Game, game);
    }
    ~FSMProcessorTest() override { LogExtensions::SetSink({}); }

    FSMProcessor<GameStateID, Named> fsm;
    std::shared_ptr<Named> loading = std::make_shared<Named>(Named{"loading"});
    std::shared_ptr<Named> game = std::make_shared<Named>(Named{"game"});
    std::vector<std::string> calls;
    std::vector<std::string> logged;
};

TEST_F(FSMProcessorTest, TheFirstChangeEntersWithoutAnExitAndLaterOnesExitTheOldKeyFirst) {
    EXPECT_FALSE(fsm.HasCurrentState());
    fsm.ChangeState(GameStateID::Loading);
    fsm.ChangeState(GameStateID::Game);
    // Changing to the current key is not skipped: it exits and enters Game again.
    fsm.ChangeState(GameStateID::Game);
    EXPECT_THAT(calls, ElementsAre("enter Loading", "exit Loading", "enter Game", "exit Game",
                                   "enter Game"));
    EXPECT_EQ(fsm.CurrentState(), game);
    EXPECT_EQ(fsm.CurrentStateKey(), GameStateID::Game);
    EXPECT_EQ(logged.back(), "State changed to <color=orange>Game</color>");
}

// Exit is raised before the new key is looked up. After the exception Loading is still current
// although its exit listeners have already run, so a caller that catches it cannot assume nothing
// happened.
TEST_F(FSMProcessorTest, AnUnregisteredKeyFailsAfterTheExitCallbacksAndKeepsTheCurrentState) {
    fsm.ChangeState(GameStateID::Loading);
    calls.clear();
    EXPECT_THROW(fsm.ChangeState(GameStateID::Shop), std::out_of_range);
    EXPECT_THAT(calls, ElementsAre("exit Loading"));
    EXPECT_EQ(fsm.CurrentState(), loading);
    EXPECT_EQ(fsm.CurrentStateKey(), GameStateID::Loading);
    EXPECT_THROW(fsm.GetState(GameStateID::Shop), std::out_of_range);
}

TEST_F(FSMProcessorTest, ASecondRegistrationUnderAKeyKeepsTheFirstState) {
    fsm.AddState(GameStateID::Game, std::make_shared<Named>(Named{"impostor"}));
    EXPECT_EQ(fsm.GetState(GameStateID::Game), game);
    EXPECT_THAT(fsm.GetAllStates(), ElementsAre(loading, game));
}

// The first subscriber removes the second and adds a third in the middle of the raise. The removed
// one is still called and the new one is not, so changes apply from the next raise on.
TEST(EventTest, ARaiseCallsTheSubscribersPresentWhenItBegan) {
    Event<int> event;
    std::vector<std::string> calls;
    // Captured by reference, because the id is assigned only after the first subscriber has been
    // registered.
    Event<int>::SubscriptionId second = 0;
    event.Subscribe([&](int n) {
        calls.push_back("first " + std::to_string(n));
        event.Unsubscribe(second);
        event.Subscribe([&](int m) { calls.push_back("late " + std::to_string(m)); });
    });
    second = event.Subscribe([&](int n) { calls.push_back("second " + std::to_string(n)); });
    event.Raise(1);
    EXPECT_THAT(calls, ElementsAre("first 1", "second 1"));
    calls.clear();
    // Clear also drops the subscriber added during the raise, so the second raise reaches nobody.
    event.Clear();
    event.Raise(2);
    EXPECT_TRUE(calls.empty());
}

// The exception leaves Raise itself, and subscribers after the throwing one are not reached.
TEST(EventTest, AThrowingSubscriberStopsTheRaise) {
    Event<> event;
    int reached = 0;
    event.Subscribe([] { throw std::runtime_error("boom"); });
    event.Subscribe([&] { ++reached; });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(reached, 0);
}

}  // namespace
}  // namespace Quorvel
