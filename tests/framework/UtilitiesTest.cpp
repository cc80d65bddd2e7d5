/*
 * Exercises the framework's small helpers: list and vector functions, scene lookups, field access
 * by name, singletons, the command queue and the developer data panels. The pure functions are
 * called directly with fixed numbers, while the others work on components in the fixture's scene.
 * Two probe components stand in for real ones; their registered names and fields are what the
 * lookups and field access work on. The data panel tests also depend on scene order and developer
 * mode, both of which must be set before the frame that starts the components.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/ui/DebugPanel.h"
#include "framework/CollectionExtensions.h"
#include "framework/CommandProcessor.h"
#include "framework/ReflectionExtensions.h"
#include "framework/Singleton.h"
#include "framework/VelmorExtensions.h"
#include "framework/extensions/MathExtentions.h"
#include "framework/extensions/VectorExtensions.h"
#include "framework/tools/DatasDrawer.h"
#include "framework/tools/GameDataDrawer.h"
#include "framework/tools/PlayerDataDrawer.h"
#include "tests/framework/FrameworkFixture.h"

namespace Quorvel::Testing {

// Takes itself as the template argument, so its instance is separate from that of any other
// singleton type.
class ProbeConcierge : public Singleton<ProbeConcierge> {};

// A component with an authored reference to be found on the scene.
class ProbeDesk : public Velmor::Component {
public:
    Velmor::Ref<GameConfig> config;
    int bell = 3;
    // The strings given here are the names that FindOnScene and FetchField look up. A field left
    // out could not be reached by name.
    static void Describe(Velmor::TypeBuilder<ProbeDesk>& t) {
        t.Field("config", &ProbeDesk::config).Field("bell", &ProbeDesk::bell);
    }
};

// Registration makes a type known by name, which CreateInstance("ProbeDesk") below relies on.
VELMOR_REGISTER_COMPONENT(ProbeConcierge);
VELMOR_REGISTER_COMPONENT(ProbeDesk);

namespace {

using Extensions::MathExtentions;
using Extensions::VectorExtensions;
using ::testing::ElementsAre;

using UtilitiesTest = FrameworkTest;

TEST_F(UtilitiesTest, PushDropsTheOldestOnceTheListIsFull) {
    std::vector<std::string> full{"a", "b", "c"};
    CollectionExtensions::Push(full, std::string("d"), 3);
    EXPECT_THAT(full, ElementsAre("b", "c", "d"));
    std::vector<std::string> room{"a", "b"};
    CollectionExtensions::Push(room, std::string("d"), 3);
    EXPECT_THAT(room, ElementsAre("a", "b", "d"));
    std::vector<std::string> longer{"a", "b", "c", "x"};
    // With a limit of 2 only the first two places take part: "b" moves to the front, "d" takes the
    // second place, and "c" and "x" stay where they are. The list is not cut down to the limit.
    CollectionExtensions::Push(longer, std::string("d"), 2);
    EXPECT_THAT(longer, ElementsAre("b", "d", "c", "x"));
    // A limit of 0 leaves no place for the new item, so the call throws.
    EXPECT_THROW(CollectionExtensions::Push(full, std::string("e"), 0), std::out_of_range);
}

TEST_F(UtilitiesTest, GetRandomPicksWithinTheRangeAndFailsOnAnEmptyList) {
    // Each value equals its own index, so the picked value can be compared directly with the index
    // handed back.
    std::vector<int> five{0, 1, 2, 3, 4};
    std::set<int> seen;
    // Two hundred draws over three candidates make it practically certain that each turns up. The
    // upper bound of 0 stands for the end of the list, so a minimum of 2 gives indices 2 to 4.
    for (int i = 0; i < 200; ++i) {
        int index = -1;
        const int picked = CollectionExtensions::GetRandom(five, index, 2, 0);
        EXPECT_EQ(picked, index);
        seen.insert(picked);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // Here the maximum is set but lies below the minimum, so there is no range to draw from and
    // index 3 is used.
    EXPECT_EQ(CollectionExtensions::GetRandom(five, 3, 1), 3) << "a max not above min gives min";
    std::vector<int> empty;
    EXPECT_THROW(CollectionExtensions::GetRandom(empty), std::out_of_range);
}

TEST_F(UtilitiesTest, VectorAndRangeHelpers) {
    // The vector has length 5, so a limit of 2.5 halves each component. The next line has a limit
    // above the length and leaves the vector unchanged.
    EXPECT_EQ(VectorExtensions::ClampLength({3, 4, 0}, 2.5f), Velmor::Vector3(1.5f, 2.0f, 0.0f));
    EXPECT_EQ(VectorExtensions::ClampLength({3, 4, 0}, 10.0f), Velmor::Vector3(3, 4, 0));
    EXPECT_EQ(VectorExtensions::XZ({1, 2, 3}), Velmor::Vector3(1, 0, 3));
    EXPECT_EQ(VectorExtensions::Clamp({-5, 0.5f, 9}, 0.0f, 1.0f), Velmor::Vector3(0, 0.5f, 1));
    EXPECT_EQ(VectorExtensions::Abs({-1, 2, -3}), Velmor::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(MathExtentions::GetPercentOfValueInRange(15, 10, 20), 0.5f);
    // The result is not clamped: (25 - 10) / (20 - 10) gives 1.5.
    EXPECT_FLOAT_EQ(MathExtentions::GetPercentOfValueInRange(25, 10, 20), 1.5f);
    // A range of zero width divides by zero, which in floating point gives a non-finite value
    // instead of an exception. Callers must check for it.
    EXPECT_FALSE(std::isfinite(MathExtentions::GetPercentOfValueInRange(1, 2, 2)));
    for (int i = 0; i < 50; ++i) {
        const float roll = VelmorExtensions::FromMinMax({2.0f, 3.0f});
        EXPECT_TRUE(roll >= 2.0f && roll <= 3.0f) << roll;
    }
    EXPECT_EQ(VelmorExtensions::GetNames(
                  std::vector<GameStateID>{GameStateID::Game, GameStateID::Settings}),
              (std::vector<std::string>{"Game", "Settings"}));
}

TEST_F(UtilitiesTest, SceneLookupsFindTheFirstActiveComponentOfTheFieldsType) {
    Velmor::GameObject& hidden = scene().CreateObject("Hidden");
    hidden.AddComponent<GameConfig>();
    // This object comes first in the scene and carries the exact field type. Only its being
    // inactive makes the lookup pass over it.
    hidden.SetActive(false);
    Velmor::GameObject& shown = scene().CreateObject("Shown");
    // The field is a reference to GameConfig, so this also shows that a component of another type
    // that fits the field is found.
    auto& config = shown.AddComponent<SecondProbeConfig>();
    auto& desk = shown.AddComponent<ProbeDesk>();

    EXPECT_EQ(VelmorExtensions::FindOrUse(desk.config), &config);
    EXPECT_FALSE(desk.config) << "FindOrUse must not assign";
    VelmorExtensions::FindOnScene(desk, "config");
    EXPECT_EQ(desk.config.Get(), &config);
    // Emptied again so that the next overload has to fill the field itself and cannot pass on the
    // earlier result.
    desk.config.Reset();
    VelmorExtensions::FindOnScene(desk.config);
    EXPECT_EQ(desk.config.Get(), &config);
    // An int field cannot hold a component, so the name is found but the call is refused.
    EXPECT_THROW(VelmorExtensions::FindOnScene(desk, "bell"), std::invalid_argument);
}

TEST_F(UtilitiesTest, ReflectionReadsTheRegisteredFields) {
    Velmor::GameObject& object = scene().CreateObject("Desk");
    auto& desk = object.AddComponent<ProbeDesk>();
    EXPECT_EQ(ReflectionExtensions::FetchField<int>(desk, "bell"), 3);
    // FetchField returns a reference into the component, so assigning to it changes the field
    // itself.
    ReflectionExtensions::FetchField<int>(desk, "bell") = 5;
    EXPECT_EQ(desk.bell, 5);
    // The requested type must match the field's type; an int is not converted to float. An unknown
    // name throws the same exception type.
    EXPECT_THROW(ReflectionExtensions::FetchField<float>(desk, "bell"), std::invalid_argument);
    EXPECT_THROW(ReflectionExtensions::FetchField<int>(desk, "ring"), std::invalid_argument);
    EXPECT_EQ(ReflectionExtensions::GetFieldRecursive(*desk.Type(), "bell", true), nullptr);
    EXPECT_NE(dynamic_cast<ProbeDesk*>(ReflectionExtensions::CreateInstance("ProbeDesk").get()),
              nullptr);
    EXPECT_THROW(ReflectionExtensions::CreateInstance("NoSuchDesk"), std::invalid_argument);
}

TEST_F(UtilitiesTest, ASecondSingletonDestroysItsObjectAndADestroyedOneCountsAsUnset) {
    Velmor::GameObject& first = scene().CreateObject("First");
    auto& original = first.AddComponent<ProbeConcierge>();
    Velmor::GameObject& second = scene().CreateObject("Second");
    second.AddComponent<ProbeConcierge>();
    EXPECT_EQ(ProbeConcierge::Instance(), &original);
    // The newcomer's whole object is marked for destruction, not just the component, and the first
    // instance stays in place.
    EXPECT_TRUE(second.IsDestroying());

    // Instance gives null right after Destroy, with no frame in between, so a replacement added at
    // once is accepted and not treated as a duplicate.
    scene().Destroy(first);
    EXPECT_EQ(ProbeConcierge::Instance(), nullptr);
    Velmor::GameObject& third = scene().CreateObject("Third");
    auto& replacement = third.AddComponent<ProbeConcierge>();
    EXPECT_EQ(ProbeConcierge::Instance(), &replacement);
    EXPECT_FALSE(third.IsDestroying());
}

// Writes to a log it does not own, so the log must outlive every command that refers to it.
class Note final : public ICommand {
public:
    Note(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Execute() override { _log.push_back("do " + _name); }
    void Undo() override { _log.push_back("undo " + _name); }

private:
    std::vector<std::string>& _log;
    std::string _name;
};

TEST_F(UtilitiesTest, CommandProcessorUndoesTheOldestCommandFirst) {
    // Declared before the processor, and so destroyed after it and the commands it may still hold.
    std::vector<std::string> log;
    // Both commands can still be undone although the processor is made with 1. They come back in
    // the order they were processed, and the third Undo finds nothing left and adds no entry.
    CommandProcessor processor(1);
    processor.Process(std::make_shared<Note>(log, "A"));
    processor.Process(std::make_shared<Note>(log, "B"));
    processor.Undo();
    processor.Undo();
    processor.Undo();
    EXPECT_THAT(log, ElementsAre("do A", "do B", "undo A", "undo B"));
}

TEST_F(UtilitiesTest, DatasDrawerShowsTheLiveRecordsOnceBootstrapHasStarted) {
    // Set before the frame that starts the drawer, which makes its panels only in developer mode.
    world.GetPlatform().SetDeveloperMode(true);
    AddBootstrap({GameStateID::Game});
    AddState(GameStateID::Game);
    // Created after Bootstrap so that it starts later, when the records it shows already exist.
    Velmor::GameObject& tools = scene().CreateObject("Tools");
    tools.AddComponent<Tools::DatasDrawer>();
    Frames(1);
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* player = tools.GetTransform()
                       .Find("PlayerData")
                       ->GetGameObject()
                       .GetComponent<Tools::PlayerDataDrawer>();
    auto* game = tools.GetTransform()
                     .Find("GameData")
                     ->GetGameObject()
                     .GetComponent<Tools::GameDataDrawer>();
    // Stops here if either drawer is missing, since the lines below dereference both pointers.
    ASSERT_TRUE(player && game);
    EXPECT_EQ(player->Data(), Bootstrap::PlayerData());
    EXPECT_EQ(game->Data(), Bootstrap::GameData());
    // Changed after the panel was made: the text read next must come from the live record, not
    // from a copy taken at the start.
    Bootstrap::PlayerData()->RoomsOpenedCount = 4;
    EXPECT_EQ(player->Lines()[1], (std::pair<std::string, std::string>{"RoomsOpenedCount", "4"}));

    // The window's debug view finds them as panels titled after their objects.
    std::vector<std::string> titles;
    for (const Velmor::DebugPanel* panel : scene().FindAll<Velmor::DebugPanel>())
        titles.push_back(panel->Title());
    EXPECT_THAT(titles, ElementsAre("PlayerData", "GameData"));
    EXPECT_EQ(player->Rows()[1], (Velmor::DebugRow{"RoomsOpenedCount", "4"}));
}

// Differs from the test above in leaving developer mode unset. Making no panels is normal then, so
// no error is expected either.
TEST_F(UtilitiesTest, DatasDrawerMakesNothingOutsideDeveloperMode) {
    AddBootstrap({GameStateID::Game});
    AddState(GameStateID::Game);
    Velmor::GameObject& tools = scene().CreateObject("Tools");
    tools.AddComponent<Tools::DatasDrawer>();
    Frames(1);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(tools.GetTransform().Children().empty());
}

TEST_F(UtilitiesTest, DatasDrawerStartingBeforeBootstrapFailsWithAHint) {
    world.GetPlatform().SetDeveloperMode(true);
    // Placed ahead of Bootstrap, so it starts first. The error must tell the reader where the
    // drawer belongs.
    Velmor::GameObject& tools = scene().CreateObject("Tools");
    tools.AddComponent<Tools::DatasDrawer>();
    AddBootstrap({GameStateID::Game});
    AddState(GameStateID::Game);
    Frames(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("after the Bootstrap"));
}

}  // namespace
}  // namespace Quorvel::Testing
