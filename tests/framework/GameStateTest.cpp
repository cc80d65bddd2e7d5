/*
 * Tests GameState and its Data, which sort systems into one list per phase and dispatch from those
 * lists. Building a state fills the init list at once and queues the per-frame lists for the
 * deferred turn, so tests call RunDeferred before expecting Update to reach anything. Probe
 * systems write "label:Method" lines to a shared journal, and TakeJournal returns and empties it,
 * so each check sees only the calls since the previous one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/GameSystem.h"
#include "tests/framework/FrameworkFixture.h"

namespace Quorvel::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Unwraps the references to raw pointers so that lists can be compared with ElementsAre, order
// included.
std::vector<IGameSystem*> Systems(const GameState::Data::SystemList& list) {
    std::vector<IGameSystem*> out;
    for (const SystemRef& s : list)
        out.push_back(s.Raw());
    return out;
}

// Which phase lists of a built state hold the one system of each type.
struct PhaseRow {
    const char* name;
    // Adds the probe under the given parent. A function is stored because each row needs a
    // different component type.
    std::function<IGameSystem&(FrameworkTest&, Velmor::GameObject&)> add;
    std::vector<SystemPhase> expected;
};

void PrintTo(const PhaseRow& row, std::ostream* out) {
    *out << row.name;
}

class PhaseListTest : public FrameworkTest, public ::testing::WithParamInterface<PhaseRow> {
public:
    // Public so that the table below can take its address. The cast to the derived fixture is
    // valid because the test passes itself, and it gives access to the protected AddSystem.
    template <class S>
    static IGameSystem& Add(FrameworkTest& test, Velmor::GameObject& parent) {
        return static_cast<PhaseListTest&>(test).AddSystem<S>(parent, "s");
    }
};

// Goes through all phases, not just the expected ones, so a system placed in one list too many
// fails as well. The lookup by method name must agree with the lists.
TEST_P(PhaseListTest, ASystemSitsInExactlyTheListsOfThePhasesItsClassOverrides) {
    Velmor::GameObject& root = scene().CreateObject("Root");
    IGameSystem& system = GetParam().add(*this, root);
    GameState state(GameStateID::Game, {&system});
    // Without this the per-frame lists would still be empty and rows expecting Update or
    // FixedUpdate would fail.
    world.RunDeferred();
    for (int p = 0; p < kSystemPhaseCount; ++p) {
        const auto phase = static_cast<SystemPhase>(p);
        const bool expected = std::find(GetParam().expected.begin(), GetParam().expected.end(),
                                        phase) != GetParam().expected.end();
        EXPECT_EQ(state.GetData().List(phase).size(), expected ? 1u : 0u) << PhaseMethodName(phase);
        EXPECT_EQ(GameState::Data::IsOverride(system, PhaseMethodName(phase)), expected)
            << PhaseMethodName(phase);
    }
}

const std::vector<SystemPhase> kEveryPhase = {
    SystemPhase::GameStart,  SystemPhase::StateEnter, SystemPhase::Init,
    SystemPhase::Update,     SystemPhase::LateUpdate, SystemPhase::FixedUpdate,
    SystemPhase::CustomTick, SystemPhase::StateExit,  SystemPhase::GameEnd,
};

// An override counts even when it sits in a base class between GameSystem and the probe. A class
// that implements the interface directly has no GameSystem defaults to compare with, so it is put
// in every list.
INSTANTIATE_TEST_SUITE_P(
    Overrides, PhaseListTest,
    ::testing::Values(
        PhaseRow{
            "FixedUpdateOnly", &PhaseListTest::Add<FixedOnlyProbe>, {SystemPhase::FixedUpdate}},
        PhaseRow{"Nothing", &PhaseListTest::Add<IdleProbe>, {}},
        PhaseRow{"InheritedFromABaseBelowGameSystem",
                 &PhaseListTest::Add<LateDerivedProbe>,
                 {SystemPhase::LateUpdate}},
        PhaseRow{"Everything", &PhaseListTest::Add<AllPhasesProbe>, kEveryPhase},
        PhaseRow{"InterfaceWithoutGameSystem", &PhaseListTest::Add<RawProbe>, kEveryPhase}),
    [](const auto& row) { return std::string(row.param.name); });

// The same rules checked at compile time: no override gives an empty mask, an inherited one sets
// its bit, and a bare interface gets all bits.
static_assert(OverriddenPhases<IdleProbe>() == 0);
static_assert(OverriddenPhases<LateDerivedProbe>() == PhaseBit(SystemPhase::LateUpdate));
static_assert(OverriddenPhases<RawProbe>() == kAllPhases);

using GameStateTest = FrameworkTest;

// Init systems are available at once, so a state can be entered right after it is built. An Update
// that comes before the deferred turn dispatches nothing instead of failing.
TEST_F(GameStateTest, PerFrameListsFillOneDeferredTurnAfterTheStateIsBuilt) {
    Velmor::GameObject& root = scene().CreateObject("Root");
    auto& a = AddSystem<AllPhasesProbe>(root, "a");
    auto& b = AddSystem<UpdateOnlyProbe>(root, "b");
    GameState state(GameStateID::Game, {&a, &b});

    EXPECT_THAT(Systems(state.GetData().InitingSystems()), ElementsAre(&a));
    EXPECT_THAT(Systems(state.GetData().UpdatingSystems()), IsEmpty());
    EXPECT_THAT(Systems(state.GetData().TickingSystems()), IsEmpty());
    state.Update();
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "frame dispatch before the deferred half ran";

    world.RunDeferred();
    EXPECT_THAT(Systems(state.GetData().UpdatingSystems()), ElementsAre(&a, &b));
    state.Update();
    EXPECT_THAT(TakeJournal(), ElementsAre("a:OnUpdate", "b:OnUpdate"));
}

// The combined order is beginning states, the state itself, then end states, and both the init and
// the update lists follow it.
TEST_F(GameStateTest, ContactStatesRunsTheBeginningStatesOwnSystemsFirstAndTheEndOnesLast) {
    Velmor::GameObject& root = scene().CreateObject("Root");
    auto& a = AddSystem<AllPhasesProbe>(root, "a");
    auto& own = AddSystem<AllPhasesProbe>(root, "own");
    auto& b = AddSystem<AllPhasesProbe>(root, "b");
    auto& nested = AddSystem<AllPhasesProbe>(root, "nested");
    GameState stateA(GameStateID::Loading, {&a});
    GameState stateB(GameStateID::Pause, {&b});
    GameState stateN(GameStateID::Shop, {&nested});
    // Done before stateA is passed on, so its nested state is already known at that point and is
    // still left out.
    stateA.ContactStates({&stateN}, {});  // one level deep: not part of the combined state
    GameState state(GameStateID::Game, {&own});

    state.ContactStates({&stateA}, {&stateB});
    world.RunDeferred();

    EXPECT_THAT(state.StatesIncludingSubstates(), ElementsAre(&stateA, &state, &stateB));
    EXPECT_THAT(Systems(state.GetData().InitingSystems()), ElementsAre(&a, &own, &b));
    state.Update();
    EXPECT_THAT(TakeJournal(), ElementsAre("a:OnUpdate", "own:OnUpdate", "b:OnUpdate"));
}

// Duplicates are not removed: the state appears twice in its own combined list. Each phase
// finishes for both entries before the next starts, so both OnInit calls come before the first
// OnStateEnter.
TEST_F(GameStateTest, AStateThatListsItselfDispatchesItsSystemsTwice) {
    Velmor::GameObject& root = scene().CreateObject("Root");
    auto& s = AddSystem<AllPhasesProbe>(root, "s");
    GameState state(GameStateID::Game, {&s});
    state.ContactStates({&state}, {});
    world.RunDeferred();
    state.EnterState(GameStateID::Game);
    state.Update();
    EXPECT_THAT(TakeJournal(), ElementsAre("s:OnInit", "s:OnInit", "s:OnStateEnter",
                                           "s:OnStateEnter", "s:OnUpdate", "s:OnUpdate"));
}

// Each build queues work that refers to its Data, so that work must notice when the Data has been
// rebuilt or freed. Three cases are covered: replaced through ContactStates, prepared again in
// place, and destroyed before the turn runs.
TEST_F(GameStateTest, TheDeferredHalfOfAReplacedDataDoesNothing) {
    Velmor::GameObject& root = scene().CreateObject("Root");
    auto& first = AddSystem<UpdateOnlyProbe>(root, "first");
    auto& added = AddSystem<UpdateOnlyProbe>(root, "added");
    GameState extra(GameStateID::Pause, {&added});
    GameState state(GameStateID::Game, {&first});
    // The first Data is freed here while its deferred half is still queued.
    state.ContactStates({}, {&extra});
    world.RunDeferred();
    EXPECT_THAT(Systems(state.GetData().UpdatingSystems()), ElementsAre(&first, &added));

    {
        GameState::Data data({&first});
        // Two halves are now queued for one object. Only the later one may fill the lists, and the
        // new collection replaces the old instead of adding to it.
        data.PrepareCollections({&added});
        world.RunDeferred();
        EXPECT_THAT(Systems(data.UpdatingSystems()), ElementsAre(&added))
            << "a stale half overwrote the lists";
    }
    { GameState::Data dropped({&first}); }
    world.RunDeferred();  // ASan reports a use after free if the dropped Data's half ran
}

// Enter and exit compare the given ID with the state's own, so calls meant for another state leave
// no trace, not even an OnInit.
TEST_F(GameStateTest, EnteringRunsOnInitOnlyTheFirstTimeAndIgnoresOtherStatesIDs) {
    Velmor::GameObject& root = scene().CreateObject("Root");
    auto& s = AddSystem<AllPhasesProbe>(root, "s");
    GameState state(GameStateID::Game, {&s});
    state.EnterState(GameStateID::Loading);
    state.ExitState(GameStateID::Loading);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    state.EnterState(GameStateID::Game);
    state.ExitState(GameStateID::Game);
    state.EnterState(GameStateID::Game);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("s:OnInit", "s:OnStateEnter", "s:OnStateExit", "s:OnStateEnter"));
    EXPECT_TRUE(state.IsInited());
}

// Initialisation progress is kept per system. The first attempt stops at flaky, so c is not
// initialised and no OnStateEnter runs; the second resumes at flaky, goes on to c and only then
// enters.
TEST_F(GameStateTest, AFailingOnInitIsRetriedWithoutInitialisingTheEarlierSystemsAgain) {
    Velmor::GameObject& root = scene().CreateObject("Root");
    auto& a = AddSystem<AllPhasesProbe>(root, "a");
    auto& flaky = AddSystem<FlakyInitProbe>(root, "flaky");
    auto& c = AddSystem<AllPhasesProbe>(root, "c");
    flaky.failInit = true;
    GameState state(GameStateID::Game, {&a, &flaky, &c});

    // The exception reaches the caller, and the state stays uninitialised so that a later enter
    // tries again.
    EXPECT_THROW(state.EnterState(GameStateID::Game), std::runtime_error);
    EXPECT_FALSE(state.IsInited());
    EXPECT_THAT(TakeJournal(), ElementsAre("a:OnInit", "flaky:OnInit"));

    flaky.failInit = false;
    state.EnterState(GameStateID::Game);
    EXPECT_TRUE(state.IsInited());
    EXPECT_THAT(TakeJournal(),
                ElementsAre("flaky:OnInit", "c:OnInit", "a:OnStateEnter", "c:OnStateEnter"));
}

// The active flag does not gate dispatch, so a system on an inactive object still gets its calls.
TEST_F(GameStateTest, AnInactiveSystemIsDispatchedAndAFreedOneIsSkipped) {
    Velmor::GameObject& root = scene().CreateObject("Root");
    auto& sleeping = AddSystem<AllPhasesProbe>(root, "sleeping", false);
    auto& doomed = AddSystem<AllPhasesProbe>(root, "doomed");
    GameState state(GameStateID::Game, {&sleeping, &doomed});
    world.RunDeferred();
    state.Update();
    EXPECT_THAT(TakeJournal(), ElementsAre("sleeping:OnUpdate", "doomed:OnUpdate"));

    scene().Destroy(doomed.GetGameObject());
    // The frame lets the destruction complete. The state is not rebuilt, so its list still has the
    // entry and dispatch has to skip it.
    Frames(1);
    state.Update();
    EXPECT_THAT(TakeJournal(), ElementsAre("sleeping:OnUpdate"));
}

// A GameSystem whose overrides are unknown stops the build with an exception instead of being left
// out of its phases unnoticed.
TEST_F(GameStateTest, AGameSystemWithoutItsPhasesRegisteredFailsTheBuild) {
    Velmor::GameObject& root = scene().CreateObject("Root");
    auto& unknown = AddSystem<UnregisteredPhasesProbe>(root, "unknown");
    EXPECT_THROW(GameState(GameStateID::Game, {&unknown}), std::logic_error);
    // A misspelt method name is reported as an invalid argument, even though this system's phases
    // are not registered either.
    EXPECT_THROW(GameState::Data::IsOverride(unknown, "OnUpdat"), std::invalid_argument);
}

}  // namespace
}  // namespace Quorvel::Testing
