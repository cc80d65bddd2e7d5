/*
 * Builds small scenes with a UI manager, screens and Bootstrap, then checks which screens open and
 * close as game states change. The journaling screens record each call under their object's name,
 * so a test can compare both the outcome and the exact order of calls. Scene order matters: the
 * manager is added first, then the screens, then Bootstrap and its states, and one frame starts
 * them all. The last test reverses that order on purpose and expects an error. Failures arrive as
 * text in the fixture's error list, so most tests first check that the list is empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/Bootstrap.h"
#include "framework/GameSystemWithScreen.h"
#include "framework/UIManager.h"
#include "framework/UIScreen.h"
#include "tests/framework/FrameworkFixture.h"

namespace Quorvel::Testing {

// A screen that writes "<name>:open", "<name>:close" and "<name>:subscribe"
// to the journal.
template <int N>
class JournalScreen : public UIScreen {
public:
    // The entry is written before the base call, so the journal gives the order in which calls
    // arrive. It uses the object's name, not the type's, which keeps two screens of one type
    // apart.
    void Open() override {
        Journal().push_back(GetGameObject().Name() + ":open");
        UIScreen::Open();
    }
    void Close() override {
        Journal().push_back(GetGameObject().Name() + ":close");
        UIScreen::Close();
    }
    // Only journals; the base version is not called.
    void Subscribe() override { Journal().push_back(GetGameObject().Name() + ":subscribe"); }
};
using HudScreen = JournalScreen<1>;
using MenuScreen = JournalScreen<2>;

// Makes the inherited screen field readable, so a test can see what the injection put there.
class HudOwnerSystem : public GameSystemWithScreen<HudScreen> {
public:
    HudScreen* Screen() const { return screen.Get(); }
};

namespace {

// The quoted name is the one that turns up in error messages: the test for two screens of one type
// looks for 'UIManagerTest.HudScreen', so the two strings must change together.
const Velmor::Registrar<HudScreen> kHudScreen("UIManagerTest.HudScreen");
const Velmor::Registrar<MenuScreen> kMenuScreen("UIManagerTest.MenuScreen");
const SystemRegistrar<HudOwnerSystem> kHudOwner("UIManagerTest.HudOwnerSystem");

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class UIManagerTest : public FrameworkTest {
protected:
    // Comes first in the scene: it must start before Bootstrap.
    UIManager& AddUIManager() { return scene().CreateObject("UI").AddComponent<UIManager>(); }
    // A screen object `name` with its panel as first child ("<name>Panel",
    // active), the fields set before Awake as a loader would.
    template <class S>
    S& AddScreen(const std::string& name, std::vector<GameStateID> states,
                 bool shouldOpenWithState = true) {
        // The panel object is made before the component is added, because a screen that takes its
        // panel from its first child reports an error when it wakes without one.
        Velmor::GameObject& object = scene().CreateObject(name);
        scene().CreateObject(name + "Panel", &object.GetTransform());
        // The batch holds back Awake until EndBatch. Without it the screen would wake inside
        // AddComponent, before its states are set.
        scene().BeginBatch();
        S& screen = object.AddComponent<S>();
        screen.SetOpenWithStates(shouldOpenWithState, std::move(states));
        scene().EndBatch();
        return screen;
    }
    Velmor::GameObject& Element(const std::string& name) { return scene().CreateObject(name); }

    // UI manager, then screens (the caller's), then bootstrap and the states.
    void Launch(const std::vector<GameStateID>& launch) {
        // Loading, Game and Pause are created whatever the launch list says, so a test can later
        // change to a state it did not launch with.
        AddBootstrap(launch);
        AddState(GameStateID::Loading);
        gameState = &AddState(GameStateID::Game);
        AddState(GameStateID::Pause);
        // One frame is enough for the manager and Bootstrap to start and for the launch states to
        // be entered, so callers can check results straight away.
        Frames(1);
    }

    // Null until Launch or the test itself sets it.
    GameStateComponent* gameState = nullptr;
};

// Launching with two states enters them one after the other. Menu opens for Loading and is closed
// again when Game is entered, so only the screens bound to Game end up open.
TEST_F(UIManagerTest, StartClosesEveryScreenThenTheLaunchStatesOpenTheirs) {
    AddUIManager();
    auto& hud = AddScreen<HudScreen>("Hud", {GameStateID::Game});
    auto& menu = AddScreen<MenuScreen>("Menu", {GameStateID::Loading});
    // A plain screen writes nothing to the journal, so its behaviour can only be seen through
    // IsOpen and Panel.
    auto& plain = AddScreen<UIScreen>("Plain", {GameStateID::Game});

    Launch({GameStateID::Loading, GameStateID::Game});

    EXPECT_THAT(errors, IsEmpty());
    EXPECT_THAT(TakeJournal(),
                ElementsAre("Hud:subscribe", "Menu:subscribe",  // derived screens only
                            "Hud:close", "Menu:close",          // the manager's start
                            "Menu:open",                // Loading; no close before the first
                            "Hud:close", "Menu:close",  // leaving Loading
                            "Hud:open"));               // Game
    EXPECT_TRUE(hud.IsOpen());
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_TRUE(plain.IsOpen()) << "a plain screen still opens with its states";
    EXPECT_EQ(plain.Panel()->Name(), "PlainPanel") << "the panel comes from the first child";
}

TEST_F(UIManagerTest, DerivedScreensAreRegisteredAndInjectedButPlainOnesAreNot) {
    AddUIManager();
    auto& hud = AddScreen<HudScreen>("Hud", {GameStateID::Game});
    auto& plain = AddScreen<UIScreen>("Plain", {GameStateID::Game});
    // Launch is not used here because the system has to be placed under the Game state before the
    // first frame runs.
    AddBootstrap({GameStateID::Game});
    gameState = &AddState(GameStateID::Game);
    // Parented to the state's object, so the system belongs to the Game state when the injection
    // fills its field.
    Velmor::GameObject& systemObject =
        scene().CreateObject("HudOwner", &gameState->GetGameObject().GetTransform());
    auto& owner = systemObject.AddComponent<HudOwnerSystem>();
    Frames(1);

    EXPECT_THAT(errors, IsEmpty());
    EXPECT_EQ(owner.Screen(), &hud) << "the system's screen field is filled by the injection";
    EXPECT_EQ(&UIManager::GetUIScreen<HudScreen>(), &hud);
    // The menu type is known to the engine through its registrar, but this scene holds no such
    // screen. The lookup goes by the screens present and throws when there is none.
    EXPECT_THROW(UIManager::GetUIScreen<MenuScreen>(), std::out_of_range);
    EXPECT_THROW(UIManager::GetUIScreen<UIScreen>(), std::out_of_range)
        << "plain screens are not registered";
    EXPECT_THAT(UIManager::RegisteredScreens(), ElementsAre(&hud));
    // Screens lists plain and derived ones alike, in scene order, so the plain screen has index 1.
    // RegisteredScreens above holds the derived one alone.
    ASSERT_EQ(UIManager::Screens().size(), 2u);
    EXPECT_EQ(UIManager::Screens()[1].Get(), &plain);

    UIManager::CloseScreen<HudScreen>(typeid(HudScreen));
    EXPECT_FALSE(hud.IsOpen());
    UIManager::OpenScreen<HudScreen>(typeid(HudScreen));
    EXPECT_TRUE(hud.IsOpen());
    UIManager::CloseScreen<MenuScreen>(typeid(MenuScreen));  // not registered: nothing happens
    UIManager::OpenScreen<UIScreen>(typeid(UIScreen));
    EXPECT_TRUE(plain.IsOpen());

    // The lists are reached through static calls and could outlive the scene, so they must be
    // emptied with it. The references hud and plain must not be used after this line.
    world.ResetScene("Next");
    EXPECT_THAT(UIManager::Screens(), IsEmpty()) << "a replaced scene's screens are forgotten";
}

// One screen and one state change after launching into Game.
struct ChangeCase {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // When false, the list of states has no effect and the screen stays closed after the change.
    bool shouldOpenWithState;
    std::vector<GameStateID> states;
    GameStateID target;
    // Entries expected from the change alone; those of the launch are thrown away first.
    std::vector<std::string> journal;
    bool openAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChangeCase. Failure output then shows the row's name instead of raw bytes.
void PrintTo(const ChangeCase& row, std::ostream* out) {
    *out << row.name;
}

class UIManagerChangeTest : public UIManagerTest,
                            public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(UIManagerChangeTest, ClosesOnEveryChangeAndOpensWithItsStates) {
    const ChangeCase& c = GetParam();
    AddUIManager();
    auto& screen = AddScreen<HudScreen>("Hud", c.states, c.shouldOpenWithState);
    Launch({GameStateID::Game});
    // Drops the entries written while launching, so that the comparison below sees only the state
    // change.
    TakeJournal();

    Bootstrap::ChangeGameState(c.target);

    EXPECT_THAT(errors, IsEmpty());
    EXPECT_EQ(TakeJournal(), c.journal);
    EXPECT_EQ(screen.IsOpen(), c.openAfter);
}

// Every row starts in Game. A close comes first in each journal, even where the screen was not
// open: a screen bound only to Pause is closed after the launch, yet a change to Pause gives
// "Hud:close", then "Hud:open". Changing to the current state counts as a full change too, so a
// screen bound to Game closes and reopens.
INSTANTIATE_TEST_SUITE_P(
    Rules, UIManagerChangeTest,
    ::testing::Values(ChangeCase{"BoundToTheNewState",
                                 true,
                                 {GameStateID::Pause},
                                 GameStateID::Pause,
                                 {"Hud:close", "Hud:open"},
                                 true},
                      ChangeCase{"BoundToTheOldStateOnly",
                                 true,
                                 {GameStateID::Game},
                                 GameStateID::Pause,
                                 {"Hud:close"},
                                 false},
                      ChangeCase{"BoundToBothClosesAndReopens",
                                 true,
                                 {GameStateID::Game, GameStateID::Pause},
                                 GameStateID::Pause,
                                 {"Hud:close", "Hud:open"},
                                 true},
                      ChangeCase{"ReenteringTheCurrentState",
                                 true,
                                 {GameStateID::Game},
                                 GameStateID::Game,
                                 {"Hud:close", "Hud:open"},
                                 true},
                      ChangeCase{"NotOpeningWithStatesEvenIfListed",
                                 false,
                                 {GameStateID::Pause},
                                 GameStateID::Pause,
                                 {"Hud:close"},
                                 false},
                      ChangeCase{
                          "UnboundScreen", true, {}, GameStateID::Pause, {"Hud:close"}, false}),
    [](const ::testing::TestParamInfo<ChangeCase>& row) { return std::string(row.param.name); });

TEST_F(UIManagerTest, EveryCloseSideActivationComesBeforeAnyOpenSideDeactivation) {
    AddUIManager();
    auto& hud = AddScreen<HudScreen>("Hud", {GameStateID::Game});
    auto& menu = AddScreen<MenuScreen>("Menu", {GameStateID::Pause});
    Velmor::GameObject& joystick = Element("Joystick");
    Velmor::GameObject& banner = Element("Banner");
    // Listed although the switches beside the lists stay off: they are not consulted.
    hud.SetElements({}, {&joystick});
    // The first list holds what opening hides, the second what closing shows. The joystick is in
    // the menu's first list and the hud's second, so both screens act on it during one change and
    // the later one decides.
    menu.SetElements({&joystick, &banner}, {});
    Launch({GameStateID::Game});
    EXPECT_TRUE(joystick.ActiveSelf());
    EXPECT_TRUE(banner.ActiveSelf());

    Bootstrap::ChangeGameState(GameStateID::Pause);
    EXPECT_FALSE(joystick.ActiveSelf()) << "the hud's close showed it, then the menu's open hid it";
    EXPECT_FALSE(banner.ActiveSelf());

    // The hud is already closed here, but the change closes it again, and that shows the joystick.
    // The menu does not open this time, so nothing hides it afterwards.
    Bootstrap::ChangeGameState(GameStateID::Game);
    EXPECT_TRUE(joystick.ActiveSelf());
    EXPECT_FALSE(banner.ActiveSelf()) << "no screen shows it on close";
    EXPECT_TRUE(hud.IsOpen());
    EXPECT_FALSE(menu.IsOpen());
}

TEST_F(UIManagerTest, TwoScreensOfOneTypeFailTheStartWithNothingDone) {
    AddUIManager();
    auto& first = AddScreen<HudScreen>("Hud", {GameStateID::Game});
    // The object name differs but the type is the same, and the type is what must be unique among
    // active screens.
    auto& second = AddScreen<HudScreen>("HudCopy", {GameStateID::Game});
    Launch({GameStateID::Game});

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("two active screens of type 'UIManagerTest.HudScreen'"));
    EXPECT_THAT(errors[0], HasSubstr("'Hud'"));
    EXPECT_THAT(errors[0], HasSubstr("'HudCopy'"));
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "nothing subscribed, closed or opened";
    // Both panels were created active and the failed start closed nothing, so the screens still
    // count as open.
    EXPECT_TRUE(first.IsOpen());
    EXPECT_TRUE(second.IsOpen());
    EXPECT_THROW(UIManager::GetUIScreen<HudScreen>(), std::out_of_range);
}

TEST_F(UIManagerTest, AScreenTakingItsPanelFromAChildNeedsOne) {
    Velmor::GameObject& object = scene().CreateObject("Orphan");
    // No frame is run: the missing child is reported as soon as the component is added outside a
    // batch.
    auto& screen = object.AddComponent<MenuScreen>();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("has no child"));
    EXPECT_THAT(UIScreen::Validate(screen), HasSubstr("getScreenFromChild"));

    Velmor::GameObject& panel = scene().CreateObject("Panel");
    // The batch keeps the second screen from waking while it is half set up. It has no child
    // either, so the flag must be off and the panel assigned before EndBatch.
    scene().BeginBatch();
    auto& authored = scene().CreateObject("Authored").AddComponent<UIScreen>();
    authored.SetGetScreenFromChild(false);
    EXPECT_THAT(UIScreen::Validate(authored), HasSubstr("has no panel"));
    authored.SetPanel(&panel);
    scene().EndBatch();
    // An empty text means the screen is valid; otherwise Validate returns the reason.
    EXPECT_EQ(UIScreen::Validate(authored), "");
    EXPECT_EQ(authored.Panel(), &panel);
}

TEST_F(UIManagerTest, StartingAfterBootstrapIsAConfigurationError) {
    AddBootstrap({GameStateID::Game});
    AddState(GameStateID::Game);
    AddScreen<HudScreen>("Hud", {GameStateID::Game});
    // Added last on purpose. Components start in scene order, so Bootstrap has already started
    // when the manager does.
    AddUIManager();
    Frames(1);

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("started after Bootstrap"));
}

}  // namespace
}  // namespace Quorvel::Testing
