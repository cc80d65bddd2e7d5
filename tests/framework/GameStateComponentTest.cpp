/*
 * Checks how a GameStateComponent gathers systems from its object tree and turns them into a
 * GameState. Collection order matters because a state dispatches its systems in list order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "framework/GameStateComponent.h"
#include "tests/framework/FrameworkFixture.h"

namespace Quorvel::Testing {
namespace {

using ::testing::ElementsAre;
using GameStateComponentTest = FrameworkTest;

// Walks parents before children and siblings in creation order, taking one system from each
// object. Neither the inactive a1 nor its child a1x is left out.
TEST_F(GameStateComponentTest, CollectsOneSystemPerObjectDepthFirstIncludingInactiveBranches) {
    GameStateComponent& state = AddState(GameStateID::Game);
    auto& own = state.GetGameObject().AddComponent<AllPhasesProbe>();
    auto& a = AddSystem<AllPhasesProbe>(state, "a");
    auto& a1 = AddSystem<IdleProbe>(a.GetGameObject(), "a1", false);
    auto& a1x = AddSystem<IdleProbe>(a1.GetGameObject(), "a1x");
    auto& b = AddSystem<UpdateOnlyProbe>(state, "b");
    b.GetGameObject()
        .AddComponent<AllPhasesProbe>();  // a second system on one object is not collected
    // An object without a system adds nothing itself, but its children are still searched.
    Velmor::GameObject& plain = scene().CreateObject("Plain", &state.GetTransform());
    auto& c = AddSystem<RawProbe>(plain, "c");

    std::vector<IGameSystem*> systems;
    GameStateComponent::GetSystemsRecursively(systems, state.GetGameObject());
    EXPECT_THAT(systems, ElementsAre(&own, &a, &a1, &a1x, &b, &c));
}

// The system list is read when a state is built. After "late" is added only the rebuilt state is
// known to hold 2 systems, and GetState returns that one from then on.
TEST_F(GameStateComponentTest, CreateStateAlwaysBuildsAnewAndGetStateReusesTheLastOne) {
    GameStateComponent& state = AddState(GameStateID::Pause);
    AddSystem<AllPhasesProbe>(state, "a");
    std::shared_ptr<GameState> first = state.GetState();
    EXPECT_EQ(first->ID(), GameStateID::Pause);
    EXPECT_EQ(state.GetState(), first);
    AddSystem<AllPhasesProbe>(state, "late");
    std::shared_ptr<GameState> second = state.CreateState();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Systems().size(), 2u);
    EXPECT_EQ(state.GetState(), second);
}

}  // namespace
}  // namespace Quorvel::Testing
