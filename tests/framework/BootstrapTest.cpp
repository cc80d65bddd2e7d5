/*
 * Runs the game's start-up, state changes, saving and restart against a small scene of probe
 * systems. BuildHotel only creates the objects; the first Frames(1) performs start-up, and frames
 * after that deliver the update phases. The probes write "label:phase" entries to a journal, which
 * TakeJournal hands over and empties, while failures raised inside a frame are collected in
 * errors. Bootstrap's static functions act on the session of the current World, so whatever a test
 * changes in a scene before the first frame is what start-up sees.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "framework/Bootstrap.h"
#include "framework/ProgressStore.h"
#include "framework/signals/UpdateUISignal.h"
#include "tests/engine/storage/ScratchFolder.h"
#include "tests/framework/FrameworkFixture.h"

namespace Quorvel::Testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Loader = LifecycleProbe<1>;
using Mover = LifecycleProbe<2>;
using Sleeper = LifecycleProbe<3>;
using Pauser = LifecycleProbe<4>;

// A small hotel: a Loading state with "loader", a Game state with "mover" and
// the inactive "sleeper", and a Pause state with "pauser" that no launch
// list enters. The test records the state events.
class BootstrapTest : public FrameworkTest {
protected:
public:
    // Kept in the fixture and not in a probe, because the restart test builds a second mover that
    // must see the restart has already happened. Otherwise each new scene would restart again.
    bool restarted = false;

    // Can be called again from a scene loader: it points the members at the new scene's objects
    // and subscribes the recorder anew. An empty launch list leaves the game without a current
    // state.
    void BuildHotel(const std::vector<GameStateID>& launch) {
        AddBootstrap(launch);
        loadingState = &AddState(GameStateID::Loading);
        loader = &AddSystem<Loader>(*loadingState, "loader");
        gameState = &AddState(GameStateID::Game);
        mover = &AddSystem<Mover>(*gameState, "mover");
        sleeper = &AddSystem<Sleeper>(*gameState, "sleeper", false);
        pauseState = &AddState(GameStateID::Pause);
        pauser = &AddSystem<Pauser>(*pauseState, "pauser");
        RecordStateEvents();
    }
    void RecordStateEvents() {
        Bootstrap::StateExitEvent().Subscribe(
            [this](GameStateID id) { stateEvents.push_back("exit " + ToString(id)); });
        Bootstrap::StateEnterEvent().Subscribe(
            [this](GameStateID id) { stateEvents.push_back("enter " + ToString(id)); });
    }

    // These point into the scene built last, so they dangle once that scene is replaced, until
    // BuildHotel runs again.
    GameStateComponent* loadingState = nullptr;
    GameStateComponent* gameState = nullptr;
    GameStateComponent* pauseState = nullptr;
    Loader* loader = nullptr;
    Mover* mover = nullptr;
    Sleeper* sleeper = nullptr;
    Pauser* pauser = nullptr;
    std::vector<std::string> stateEvents;
};

TEST_F(BootstrapTest, StartUpWithLoadingThenGameStartsEveryStateAndPassesThroughLoading) {
    BuildHotel({GameStateID::Loading, GameStateID::Game});
    std::vector<std::string> injectedAtGameStart;
    // The hook runs inside the phase, so this captures what the system holds at the moment of
    // OnGameStart and not after the frame.
    mover->hook = [&](const char* phase) {
        if (std::string(phase) == "OnGameStart") {
            injectedAtGameStart = {mover->Player() ? "player" : "-",
                                   mover->Config() ? "config" : "-", mover->Game() ? "game" : "-"};
        }
    };
    Frames(1);

    EXPECT_THAT(errors, IsEmpty());
    EXPECT_THAT(injectedAtGameStart, ElementsAre("player", "config", "game"));
    // OnGameStart reaches the systems of all three states before the first OnInit. OnInit is then
    // run state by state on first entry, so the Game systems are initialised only after Loading
    // has been left. All of this happens in a single frame.
    EXPECT_THAT(
        TakeJournal(),
        ElementsAre("loader:OnGameStart", "mover:OnGameStart", "sleeper:OnGameStart",
                    "pauser:OnGameStart",  // never entered, started all the same
                    "loader:OnInit", "loader:OnStateEnter", "loader:OnStateExit", "mover:OnInit",
                    "sleeper:OnInit", "mover:OnStateEnter", "sleeper:OnStateEnter"));
    EXPECT_THAT(stateEvents, ElementsAre("enter Loading", "exit Loading", "enter Game"));
    EXPECT_EQ(Bootstrap::GetCurrentGamestateID(), GameStateID::Game);
    EXPECT_EQ(Bootstrap::GetLastGamestateID(), GameStateID::Loading);
}

TEST_F(BootstrapTest, SystemsGetFramePhasesFromTheFrameAfterStartUpOnly) {
    BuildHotel({GameStateID::Game});
    Frames(1);
    EXPECT_THAT(TakeJournal(), Not(Contains("mover:OnUpdate")));
    Frames(1);
    // Each phase goes through all systems of the state before the next phase begins. The sleeper
    // takes part although its object is inactive.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("mover:OnFixedUpdate", "sleeper:OnFixedUpdate", "mover:OnUpdate",
                            "sleeper:OnUpdate", "mover:OnLateUpdate", "sleeper:OnLateUpdate"));
}

TEST_F(BootstrapTest, WhileStateEnterEventRunsTheCurrentStateIsStillTheOldOne) {
    BuildHotel({GameStateID::Loading, GameStateID::Game});
    std::vector<std::string> seen;
    // The check for a current state comes first because GetCurrentGamestateID throws when there is
    // none, as is the case while Loading is being entered.
    Bootstrap::StateEnterEvent().Subscribe([&](GameStateID) {
        seen.push_back(Bootstrap::HasCurrentState() ? ToString(Bootstrap::GetCurrentGamestateID())
                                                    : "none");
    });
    Frames(1);
    EXPECT_THAT(seen, ElementsAre("none", "Loading"));
}

TEST_F(BootstrapTest, ChangingToTheCurrentStateExitsAndEntersItAgainWithoutAnotherInit) {
    BuildHotel({GameStateID::Game});
    Frames(1);
    TakeJournal();
    stateEvents.clear();
    Bootstrap::ChangeGameState(GameStateID::Game);
    EXPECT_THAT(stateEvents, ElementsAre("exit Game", "enter Game"));
    // All systems are exited before the first is entered again. There is no OnInit entry, since
    // both were initialised on the first entry.
    EXPECT_THAT(TakeJournal(), ElementsAre("mover:OnStateExit", "sleeper:OnStateExit",
                                           "mover:OnStateEnter", "sleeper:OnStateEnter"));
    EXPECT_EQ(Bootstrap::GetLastGamestateID(), GameStateID::Game);
}

TEST_F(BootstrapTest, AnUnregisteredTargetFailsBeforeTheCurrentStateIsLeft) {
    BuildHotel({GameStateID::Game});
    Frames(1);
    TakeJournal();
    stateEvents.clear();
    // The target has to be looked up before anything is exited. In the other order, Game's systems
    // would have left their state with no state to go to.
    EXPECT_THROW(Bootstrap::ChangeGameState(GameStateID::Shop), std::out_of_range);
    EXPECT_THAT(stateEvents, IsEmpty());
    EXPECT_THAT(TakeJournal(), IsEmpty())
        << "the Game systems were exited for a change that cannot happen";
    EXPECT_EQ(Bootstrap::GetCurrentGamestateID(), GameStateID::Game);
    // The frames show that the failed change left Game running, not merely recorded as current.
    Frames(2);
    EXPECT_THAT(TakeJournal(), Contains("mover:OnUpdate"));
}

TEST_F(BootstrapTest, WithoutACurrentStateFramesReachNoSystem) {
    BuildHotel({});
    Frames(3);
    EXPECT_THAT(errors, IsEmpty());
    // Start-up still runs OnGameStart with nothing to launch, but none of the three frames brings
    // an OnInit or an update phase.
    EXPECT_THAT(TakeJournal(), ElementsAre("loader:OnGameStart", "mover:OnGameStart",
                                           "sleeper:OnGameStart", "pauser:OnGameStart"));
    EXPECT_FALSE(Bootstrap::HasCurrentState());
    EXPECT_THROW(Bootstrap::GetCurrentGamestateID(), std::logic_error);
    EXPECT_THROW(Bootstrap::GetLastGamestateID(), std::logic_error);
}

TEST_F(BootstrapTest, WithoutUseArrayOnlyTheFirstGameStateIsLaunched) {
    BuildHotel({GameStateID::Loading, GameStateID::Pause});
    // Setting a first state displaces the list passed to BuildHotel, so neither Loading nor Pause
    // is entered.
    stateInstaller->SetFirstGameState(GameStateID::Game);
    Frames(1);
    EXPECT_THAT(stateEvents, ElementsAre("enter Game"));
    EXPECT_THAT(GameSession::Current().launchStates, ElementsAre(GameStateID::Game));
}

TEST_F(BootstrapTest, AStateChangeInsideAnUpdateDoesNotStopTheLoop) {
    BuildHotel({GameStateID::Game});
    Frames(1);
    mover->hook = [](const char* phase) {
        if (std::string(phase) == "OnUpdate")
            Bootstrap::ChangeGameState(GameStateID::Pause);
    };
    TakeJournal();
    Frames(1);
    // The OnUpdate pass finishes over the systems it began with, so the sleeper is updated even
    // after its OnStateExit. The next phase looks up the current state afresh and reaches the
    // pauser, which was initialised on this first entry.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("mover:OnFixedUpdate", "sleeper:OnFixedUpdate", "mover:OnUpdate",
                            "mover:OnStateExit", "sleeper:OnStateExit", "pauser:OnInit",
                            "pauser:OnStateEnter", "sleeper:OnUpdate", "pauser:OnLateUpdate"));
}

TEST_F(BootstrapTest, GetSystemFindsTheActiveInstanceOfExactlyThatType) {
    BuildHotel({GameStateID::Game});
    Frames(1);
    // Lookup goes by the exact type of an active system. Mover is found, but its base ProbeSystem
    // is not, nor is the inactive Sleeper, nor a type that was never added.
    EXPECT_EQ(&Bootstrap::GetSystem<Mover>(), mover);
    EXPECT_THROW(Bootstrap::GetSystem<ProbeSystem>(), std::out_of_range) << "a base type matched";
    EXPECT_THROW(Bootstrap::GetSystem<Sleeper>(), std::out_of_range)
        << "an inactive system was registered";
    EXPECT_THROW(Bootstrap::GetSystem<UpdateOnlyProbe>(), std::out_of_range);
}

TEST_F(BootstrapTest, EverySystemAStateListsSharesTheRecordsAndTheConfig) {
    BuildHotel({GameStateID::Game});
    Frames(1);
    const std::shared_ptr<PlayerData>& player = Bootstrap::PlayerData();
    const std::shared_ptr<GameData>& game = Bootstrap::GameData();
    ASSERT_TRUE(player && game);
    // Loader and pauser belong to states that are not entered here, so this shows injection does
    // not wait for a state to be entered. Equal pointers mean one shared record, so a change made
    // by one system is seen by the others.
    for (ProbeSystem* system : std::vector<ProbeSystem*>{loader, mover, sleeper, pauser}) {
        EXPECT_EQ(system->Player(), player) << system->label;
        EXPECT_EQ(system->Game(), game) << system->label;
        EXPECT_EQ(system->Config().Get(), gameConfig) << system->label;
    }
    EXPECT_TRUE(game->Guests.empty());
    EXPECT_FALSE(game->CanCollect);
}

TEST_F(BootstrapTest, ASystemWithItsOwnDescribeIsInjectedAllTheSame) {
    BuildHotel({GameStateID::Game});
    // Added after BuildHotel but before the first frame, so it is still in time for the injection
    // at start-up.
    auto& described = AddSystem<DescribedProbe>(*gameState, "described");
    Frames(1);
    EXPECT_EQ(described.Player(), Bootstrap::PlayerData());
    EXPECT_EQ(described.Config().Get(), gameConfig);
    ASSERT_NE(described.Type(), nullptr);
    EXPECT_NE(described.Type()->FindField("speed"), nullptr);
}

TEST_F(BootstrapTest, WhenTwoInjectionsFitAFieldTheLaterOneStays) {
    BuildHotel({GameStateID::Game});
    Velmor::GameObject& configs = scene().CreateObject("Configs");
    auto& first = configs.AddComponent<FirstProbeConfig>();
    auto& second = configs.AddComponent<SecondProbeConfig>();
    // Both components fit the config field. The bootstrap's own config is injected first and the
    // additional injections after it, so the second one overwrites the first.
    bootstrap->SetConfig(Velmor::Ref<GameConfig>(&first));
    injectionsInstaller->SetAdditionalInjections({Velmor::Ref<Velmor::Component>(&second)});
    Frames(1);
    EXPECT_EQ(mover->Config().Get(), &second);
}

TEST_F(BootstrapTest, SaveGameWritesTheSharedRecordAndDoesNothingBeforeStartUp) {
    BuildHotel({GameStateID::Game});
    // Before the first frame no progress has been loaded, so a save here must not write a record
    // over what the store may hold.
    Bootstrap::SaveGame();
    EXPECT_FALSE(store.HasKey("saveKey"));
    Frames(1);
    // The change is made through a system's reference and not through Bootstrap, so the save can
    // only pick it up if both hold the same record.
    mover->Player()->RoomsOpenedCount = 4;
    mover->Player()->KitchenUnlocked = true;
    Bootstrap::SaveGame();
    const PlayerData saved = LoadProgress(store, {});
    EXPECT_EQ(saved.RoomsOpenedCount, 4);
    EXPECT_TRUE(saved.KitchenUnlocked);
}

TEST_F(BootstrapTest, ADamagedRecordIsKeptBesideTheStoreAndReplacedFromTheProgressKeys) {
    ScratchFolder folder;
    // The store needs a file path, because the damaged text is set aside as a file in the same
    // folder. Exactly one such entry must appear.
    store.filePath = (folder / "progress.db").string();
    store.SetString("saveKey", "this is not a record");
    // With the record unreadable, progress is rebuilt from these separate keys: RoomsCount 4
    // becomes RoomsOpenedCount 4, and Kitchen 1 becomes KitchenUnlocked.
    store.SetInt("RoomsCount", 4);
    store.SetInt("Kitchen", 1);
    BuildHotel({GameStateID::Game});
    Frames(1);
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_EQ(Bootstrap::GetCurrentGamestateID(), GameStateID::Game);
    EXPECT_EQ(mover->Player()->RoomsOpenedCount, 4);
    EXPECT_TRUE(mover->Player()->KitchenUnlocked);
    EXPECT_EQ(folder.Entries("saveKey-damaged-").size(), 1u);
}

TEST_F(BootstrapTest, AFailedInitIsResumedOnTheNextEntryWithoutDoubleHandlers) {
    AddBootstrap({GameStateID::Game});
    GameStateComponent& state = AddState(GameStateID::Game);
    auto& first = AddSystem<Mover>(state, "first");
    auto& flaky = AddSystem<FlakyInitProbe>(state, "flaky");
    AddSystem<Sleeper>(state, "last");
    flaky.failInit = true;
    int heard = 0;
    // The listener is added in OnInit, so a second OnInit of this system would register it twice
    // and one Dispatch would count 2.
    first.hook = [&](const char* phase) {
        if (std::string(phase) == "OnInit")
            Velmor::SignalBus::Get<UpdateUISignal>().AddListener([&] { ++heard; });
    };
    Frames(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("flaky cannot init yet"));
    // The failure stops the pass: "last" is not initialised and no system is entered.
    EXPECT_THAT(TakeJournal(), ElementsAre("first:OnGameStart", "last:OnGameStart", "first:OnInit",
                                           "flaky:OnInit"));

    flaky.failInit = false;
    Bootstrap::ChangeGameState(GameStateID::Game);
    // Game counts as current despite the failed init, so it is exited first. Initialisation then
    // resumes at the system that failed and goes on to "last", skipping "first", before the
    // systems are entered.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("first:OnStateExit", "last:OnStateExit", "flaky:OnInit", "last:OnInit",
                            "first:OnStateEnter", "last:OnStateEnter"));
    Velmor::SignalBus::Get<UpdateUISignal>().Dispatch();
    EXPECT_EQ(heard, 1);
}

// Start-up configurations that must fail loudly.
class BrokenStartUpTest;
// One way to spoil the scene: breakIt is applied to a finished hotel before its first frame,
// message is a part of the expected error, and gameStarts tells whether the systems get
// OnGameStart before the failure shows.
struct BrokenScene {
    const char* name;
    std::function<void(BrokenStartUpTest&)> breakIt;
    const char* message;
    bool gameStarts;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const BrokenScene& row, std::ostream* out) {
    *out << row.name;
}

// The methods are public because the table below takes their addresses from outside the class.
// Each makes one change to the hotel, so the error can be traced to a single cause.
class BrokenStartUpTest : public BootstrapTest, public ::testing::WithParamInterface<BrokenScene> {
public:
    void DuplicateSystemType() { AddSystem<Mover>(*gameState, "twin"); }
    void DuplicateState() { AddState(GameStateID::Game); }
    void UnknownAdditionalState() {
        gameState->SetUseAdditionalStates(true);
        gameState->SetAdditionalStates({GameStateID::Shop}, {});
    }
    void UnknownLaunchState() { stateInstaller->SetLaunchStates({GameStateID::Settings}); }
    void NoProgressInstaller() { scene().Destroy(*progressInstaller); }
    void NoConfig() { scene().Destroy(*gameConfig); }
};

TEST_P(BrokenStartUpTest, FailsWithAMessageThatNamesTheCause) {
    BuildHotel({GameStateID::Game});
    GetParam().breakIt(*this);
    Frames(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(GetParam().message));
    const std::vector<std::string> journal = TakeJournal();
    // Whether or not OnGameStart was reached, no system may be initialised and no state may become
    // current after a failed start-up.
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "mover:OnGameStart") != journal.end(),
              GetParam().gameStarts);
    EXPECT_THAT(journal, Not(Contains("mover:OnInit")));
    EXPECT_FALSE(Bootstrap::HasCurrentState());
}

// Only the unknown launch state is noticed after OnGameStart, when that state is to be entered.
// The other five faults stop start-up before any system is started.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStartUpTest,
    ::testing::Values(BrokenScene{"DuplicateSystemType", &BrokenStartUpTest::DuplicateSystemType,
                                  "two active systems", false},
                      BrokenScene{"DuplicateStateID", &BrokenStartUpTest::DuplicateState,
                                  "two GameStateComponents", false},
                      BrokenScene{"UnknownAdditionalState",
                                  &BrokenStartUpTest::UnknownAdditionalState, "adds the state Shop",
                                  false},
                      BrokenScene{"UnknownLaunchState", &BrokenStartUpTest::UnknownLaunchState,
                                  "registered under Settings", true},
                      BrokenScene{"NoProgressInstaller", &BrokenStartUpTest::NoProgressInstaller,
                                  "PlayerDataInstaller", false},
                      BrokenScene{"NoConfig", &BrokenStartUpTest::NoConfig, "GameConfig", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BootstrapTest, ARestartEndsSavesAndStartsTheNextSceneClean) {
    int oldHeard = 0;
    int newHeard = 0;
    // Points at the counter for the scene being built. The loader switches it before it builds,
    // and each listener copies the pointer when it registers, so old and new listeners count
    // apart.
    int* heard = &oldHeard;
    auto build = [&] {
        BuildHotel({GameStateID::Game});
        mover->hook = [this, &heard](const char* phase) {
            const std::string p = phase;
            if (p == "OnInit")
                Velmor::SignalBus::Get<UpdateUISignal>().AddListener(
                    [counter = heard] { ++*counter; });
            if (p == "OnUpdate" && !restarted) {
                restarted = true;
                Bootstrap::GameRestart(1);
            }
        };
    };
    world.SetSceneLoader([&](Velmor::World&, int) {
        heard = &newHeard;
        stateEvents.clear();
        build();
    });
    build();
    Frames(1);
    Mover* oldMover = mover;
    // Holding the old record keeps its memory in use, so the later comparison cannot be misled by
    // a new record at the same address.
    const std::shared_ptr<PlayerData> oldRecord = Bootstrap::PlayerData();
    oldRecord->RoomsOpenedCount = 2;
    Bootstrap::GameData()->CanCollect = true;
    TakeJournal();

    Frames(1);  // the old mover restarts from its OnUpdate; the new scene replaces the old at the
                // frame's end
    const std::vector<std::string> ending = TakeJournal();
    // The end of the game reaches the pauser too, whose state was never entered.
    EXPECT_THAT(ending, Contains("mover:OnGameEnd"));
    EXPECT_THAT(ending, Contains("pauser:OnGameEnd"));
    EXPECT_EQ(LoadProgress(store, {}).RoomsOpenedCount, 2) << "the restart did not save";
    EXPECT_NE(mover, oldMover);
    // The new scene has been built but has not had its first frame, so nothing may be registered
    // yet.
    EXPECT_THAT(GameSession::Current().systems, IsEmpty())
        << "systems of the destroyed scene are still registered";

    // The first frame starts the new scene. The second runs its OnUpdate, where the restarted flag
    // prevents another restart.
    Frames(2);
    EXPECT_THAT(errors, IsEmpty());
    // The loader cleared the list, so both entries come from the new start-up. The current state's
    // ID outlives the scene, which is why Game is reported as left before it is entered.
    EXPECT_THAT(stateEvents, ElementsAre("exit Game", "enter Game"))
        << "the old state's ID was not kept";
    EXPECT_EQ(Bootstrap::GetLastGamestateID(), GameStateID::Game);
    EXPECT_EQ(&Bootstrap::GetSystem<Mover>(), mover);
    EXPECT_NE(Bootstrap::PlayerData(), oldRecord);
    // The progress comes back through the store as a new record, whereas the GameData starts
    // afresh, with CanCollect false again.
    EXPECT_EQ(Bootstrap::PlayerData()->RoomsOpenedCount, 2);
    EXPECT_FALSE(Bootstrap::GameData()->CanCollect);
    EXPECT_EQ(Bootstrap::StateEnterEvent().SubscriberCount(), 1u)
        << "old scene subscribers survived";

    Velmor::SignalBus::Get<UpdateUISignal>().Dispatch();
    EXPECT_EQ(oldHeard, 0) << "a listener of the old scene was reached";
    EXPECT_EQ(newHeard, 1);
}

TEST_F(BootstrapTest, TheRunStateBelongsToItsWorldAndOnlyRunValuesOutliveTheScene) {
    struct Flag {
        bool set = false;
    };
    struct Tally {
        int count = 0;
    };
    BuildHotel({GameStateID::Game});
    Frames(1);
    // Session values are looked up by type, so these local structs serve as their own keys. A
    // value is default-constructed on first use, which is how the checks below can read one that
    // was not set.
    GameSession::Current().RunValue<Flag>().set = true;
    GameSession::Current().SceneValue<Tally>().count = 3;
    {
        // While the second World exists it is the current one, with a session of its own. When it
        // goes out of scope, the first World's session is current again, untouched.
        TestStore otherStore;
        Velmor::World other{otherStore, 1};
        EXPECT_FALSE(Bootstrap::HasCurrentState()) << "a new World saw the old one's run";
        EXPECT_THROW(Bootstrap::GetSystem<Mover>(), std::out_of_range);
        EXPECT_FALSE(GameSession::Current().RunValue<Flag>().set);
    }
    EXPECT_EQ(&Bootstrap::GetSystem<Mover>(), mover);

    // Replacing the scene drops scene values and registered systems. Run values and the current
    // state's ID stay.
    world.ResetScene("Next");
    EXPECT_TRUE(GameSession::Current().RunValue<Flag>().set);
    EXPECT_EQ(GameSession::Current().SceneValue<Tally>().count, 0);
    EXPECT_EQ(Bootstrap::GetCurrentGamestateID(), GameStateID::Game);
    EXPECT_THROW(Bootstrap::GetSystem<Mover>(), std::out_of_range);
}

TEST_F(BootstrapTest, ARestartThatReplacesTheSceneInsideAStateChangeIsSafe) {
    BuildHotel({GameStateID::Game});
    world.SetSceneLoader([&](Velmor::World&, int) {
        stateEvents.clear();
        BuildHotel({GameStateID::Game});
    });
    Frames(1);
    // Subscribed after start-up, so it first fires on the change to Pause. The loader does not
    // subscribe it again, so the new scene enters Game without another restart.
    Bootstrap::StateEnterEvent().Subscribe([](GameStateID) { Bootstrap::GameRestart(1); });

    // Outside a frame the load happens at once, under the running change.
    Bootstrap::ChangeGameState(GameStateID::Pause);
    // When the interrupted change returns, it must not have put anything into the new scene's
    // session.
    EXPECT_THAT(GameSession::Current().systems, IsEmpty());
    Frames(2);
    EXPECT_THAT(errors, IsEmpty());
    // The new start-up leaves Game and not Pause: the enter event runs before the current state is
    // replaced, and the restart cut the change off there.
    EXPECT_THAT(stateEvents, ElementsAre("exit Game", "enter Game"));
    EXPECT_EQ(&Bootstrap::GetSystem<Mover>(), mover);
}

}  // namespace
}  // namespace Quorvel::Testing
