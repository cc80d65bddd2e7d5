/*
 * Checks how a DontDestroySingleton component behaves as scenes replace one another. The fixture's
 * scene loader builds the same small hierarchy for every index, so each LoadScene brings another
 * candidate for Instance. The tests then follow the first candidate across loads, and the handover
 * after it has been destroyed. Instances that may die are watched through a Ref, which turns false
 * once its target is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/DontDestroySingleton.h"
#include "tests/framework/FrameworkFixture.h"

namespace Quorvel::Testing {

// A kept service that counts its frames.
class ProbeSoundDesk : public DontDestroySingleton<ProbeSoundDesk> {
public:
    // Counted per instance, so it shows whether this very object kept running across a load.
    int updates = 0;
    void Update() override { ++updates; }
};

VELMOR_REGISTER_COMPONENT(ProbeSoundDesk);

namespace {

// Each scene of the build list brings its own "Services/SoundDesk" copy, as
// authored scenes do.
class DontDestroySingletonTest : public FrameworkTest {
protected:
    // The parent sits at (0, 5, 0) and the desk at local (1, 0, 0), so the desk's world position
    // is (1, 5, 0). The offset on both levels makes a lost parent transform visible after
    // detaching.
    DontDestroySingletonTest() {
        world.SetSceneLoader([](Velmor::World& w, int /*index*/) {
            Velmor::Scene& s = w.GetScene();
            s.BeginBatch();
            Velmor::GameObject& services = s.CreateObject("Services");
            services.GetTransform().SetPosition({0, 5, 0});
            Velmor::GameObject& desk = s.CreateObject("SoundDesk", &services.GetTransform());
            desk.GetTransform().SetLocalPosition({1, 0, 0});
            desk.AddComponent<ProbeSoundDesk>();
            s.EndBatch();
            w.SceneLoaded();
        });
    }
    // Runs after each test, so an error reported by a callback fails the test even when its own
    // checks passed.
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }
};

TEST_F(DontDestroySingletonTest, TheFirstInstanceLivesOnAndLaterCopiesDestroyThemselves) {
    world.LoadScene(0);
    ProbeSoundDesk* first = ProbeSoundDesk::Instance();
    ASSERT_NE(first, nullptr);
    Velmor::Ref<ProbeSoundDesk> firstRef(first);
    EXPECT_EQ(first->GetTransform().Parent(), nullptr) << "the instance becomes a root";
    EXPECT_EQ(first->GetTransform().Position(), (Velmor::Vector3{1, 5, 0}))
        << "detaching keeps its place in the world";
    Frames(3);

    // The load replaces the first scene's objects; the desk survives because it was detached to a
    // root and kept.
    world.LoadScene(1);
    ASSERT_TRUE(firstRef) << "the first instance went with its scene";
    EXPECT_EQ(ProbeSoundDesk::Instance(), first) << "the copy must leave Instance as it is";
    Velmor::GameObject* copy = scene().FindObject("Services/SoundDesk");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsDestroying()) << "the copy destroys its own object at once";
    EXPECT_NE(scene().FindObject("Services"), nullptr) << "the copy's parent is not its to destroy";

    Frames(3);
    // Three frames before the second load and three after it make 6.
    EXPECT_EQ(first->updates, 6) << "the kept instance runs every frame";
    EXPECT_EQ(scene().FindAll<ProbeSoundDesk>(), (std::vector<ProbeSoundDesk*>{first}));
    world.LoadScene(2);
    EXPECT_EQ(ProbeSoundDesk::Instance(), first);
}

// Instance must read as null from the moment destruction is requested, not only once the object is
// freed. Otherwise a caller could pick up a dying object in the same frame.
TEST_F(DontDestroySingletonTest, ADestroyedInstanceReadsAsUnsetAndTheNextOneIsKept) {
    world.LoadScene(0);
    ProbeSoundDesk* first = ProbeSoundDesk::Instance();
    ASSERT_NE(first, nullptr);
    Velmor::Ref<ProbeSoundDesk> firstRef(first);
    Frames(1);
    scene().Destroy(first->GetGameObject());
    EXPECT_EQ(ProbeSoundDesk::Instance(), nullptr) << "an instance being destroyed counts as unset";
    // The frame completes the destruction; from here on the raw pointer first must not be used,
    // only firstRef.
    Frames(1);
    EXPECT_EQ(ProbeSoundDesk::Instance(), nullptr);
    EXPECT_FALSE(firstRef);

    world.LoadScene(1);
    ProbeSoundDesk* second = ProbeSoundDesk::Instance();
    ASSERT_NE(second, nullptr) << "the next scene's copy takes the empty place";
    EXPECT_FALSE(second->GetGameObject().IsDestroying());
    Velmor::Ref<ProbeSoundDesk> secondRef(second);
    world.LoadScene(2);
    EXPECT_TRUE(secondRef) << "the replacement is kept too";
    EXPECT_EQ(ProbeSoundDesk::Instance(), second);
}

}  // namespace
}  // namespace Quorvel::Testing
