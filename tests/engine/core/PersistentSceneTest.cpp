/*
 * Exercises objects that outlive their scene: DontDestroyOnLoad marks a root, and the move into
 * the persistent scene follows at the next frame's destroy step or at the next load. The tests
 * follow such objects through loads and resets and check that their children, components,
 * routines, tweens and delayed destroys go along while those of the unloaded scene end. They also
 * cover the order of passes, lookups across both scenes, requests that are refused and the order
 * of teardown. The fixture's scene loader creates one object per load, and a callback error fails
 * the test at TearDown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/core/CoreFixture.h"
#include "tests/engine/storage/LogCapture.h"

namespace Velmor::Testing {
namespace {

// Notes its frame steps in a shared log and can run a countdown routine.
class KeptProbe : public Component {
public:
    std::string label = "probe";
    std::vector<std::string>* log = nullptr;
    int updates = 0;
    bool countdownDone = false;
    // Points at a bool outside the component, since the component itself can no longer be read
    // once it is destroyed.
    bool* destroyedFlag = nullptr;
    std::function<void()> onUpdate;

    Routine Countdown(float seconds) {
        co_await Wait(seconds);
        // Reached only if the routine is resumed after its wait, so the flag tells a kept routine
        // from a stopped one.
        countdownDone = true;
    }

    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override {
        if (destroyedFlag)
            *destroyedFlag = true;
    }

private:
    void Note(const char* step) {
        // Without a log the step is dropped, so a probe can be used just for its counter, its flag
        // or its routine.
        if (log)
            log->push_back(label + ":" + step);
    }
};

// Asks to be kept from its Awake, as a persistent singleton does.
class KeepsItself : public Component {
public:
    void Awake() override { GetWorld().DontDestroyOnLoad(GetGameObject()); }
};

class PersistentSceneTest : public CoreTest {
protected:
    PersistentSceneTest() {
        world.SetSceneLoader([this](World& w, int index) {
            w.GetScene().CreateObject("Loaded" + std::to_string(index));
            // The loader reports that the scene is complete only after its objects exist.
            w.SceneLoaded();
        });
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    Scene& persistent() { return world.GetPersistentScene(); }
    KeptProbe& Probe(GameObject& object, const std::string& label) {
        auto& probe = object.AddComponent<KeptProbe>();
        probe.label = label;
        probe.log = &log;
        return probe;
    }
    // One frame in which a component asks for the scene with build index 1.
    void LoadNextSceneFromAFrame() {
        GameObject& loader = scene().CreateObject("Loader");
        // The request comes from inside an Update, while a pass is walking the scene. The load
        // must have taken place by the end of that frame, which the build index check confirms.
        Probe(loader, "loader").onUpdate = [this] { world.LoadScene(1); };
        Frames(1);
        ASSERT_EQ(scene().BuildIndex(), 1);
    }
};

TEST_F(PersistentSceneTest, KeptObjectKeepsItsSubtreeComponentsRoutineAndTweenAcrossALoad) {
    GameObject& root = scene().CreateObject("Keeper");
    GameObject& child = scene().CreateObject("Badge", &root.GetTransform());
    KeptProbe& rootProbe = Probe(root, "keeper");
    KeptProbe& childProbe = Probe(child, "badge");
    GameObject& local = scene().CreateObject("Local");
    KeptProbe& localProbe = Probe(local, "local");
    Frames(1);
    // The routines and tweens all last one second. They run for half a second before the load and
    // must finish after it, so the test catches both a loss and a restart: 30 frames, one for the
    // load and 40 more make 71/60, about 1.18 s.
    rootProbe.StartRoutine(rootProbe.Countdown(1.0f));
    world.Tweens().LocalMove(child.GetTransform(), {0, 0, 4}, 1.0f);
    localProbe.StartRoutine(localProbe.Countdown(1.0f));
    world.Tweens().LocalMove(local.GetTransform(), {0, 0, 4}, 1.0f);
    ASSERT_EQ(world.Routines().Count(), 2u);
    ASSERT_EQ(world.Tweens().Count(), 2u);
    // The plain references to local dangle after the load. Ref can still be asked whether its
    // object exists.
    Ref<GameObject> keptRoot(root);
    Ref<GameObject> keptChild(child);
    Ref<GameObject> localRef(local);

    world.DontDestroyOnLoad(root);
    Frames(30, 1.0f / 60.0f);
    LoadNextSceneFromAFrame();

    ASSERT_TRUE(keptRoot) << "the kept object went with the scene it came from";
    ASSERT_TRUE(keptChild) << "the kept object's children go with it";
    EXPECT_FALSE(localRef);
    EXPECT_EQ(&root.GetScene(), &persistent());
    EXPECT_EQ(&child.GetScene(), &persistent());
    EXPECT_EQ(child.GetTransform().Parent(), &root.GetTransform());
    // Comparing addresses shows that the components were moved with their object and not rebuilt
    // as copies.
    EXPECT_EQ(root.GetComponent<KeptProbe>(), &rootProbe);
    EXPECT_EQ(child.GetComponent<KeptProbe>(), &childProbe);
    EXPECT_EQ(world.Routines().Count(), 1u) << "only the unloaded scene's routine stops";
    EXPECT_EQ(world.Tweens().Count(), 1u) << "only the unloaded scene's tween is killed";

    const int updatesBefore = childProbe.updates;
    Frames(40, 1.0f / 60.0f);
    EXPECT_EQ(childProbe.updates, updatesBefore + 40) << "kept components get their frame calls";
    EXPECT_TRUE(rootProbe.countdownDone) << "the kept routine did not resume after the load";
    EXPECT_EQ(child.GetTransform().LocalPosition(), (Vector3{0, 0, 4}))
        << "the kept tween did not land on its end";
}

TEST_F(PersistentSceneTest, ResetSceneKeepsAnObjectMarkedOutsideAFrame) {
    GameObject& root = scene().CreateObject("Keeper");
    KeptProbe& probe = Probe(root, "keeper");
    Frames(1);
    probe.StartRoutine(probe.Countdown(0.5f));
    world.DontDestroyOnLoad(root);
    EXPECT_EQ(&root.GetScene(), &scene()) << "the move waits for a safe point";

    world.ResetScene("Next");
    ASSERT_EQ(&root.GetScene(), &persistent());
    // 31 frames of 1/60 s make about 0.517 s, just past the countdown of 0.5 s.
    Frames(31);
    EXPECT_TRUE(probe.countdownDone);
}

TEST_F(PersistentSceneTest, AnObjectThatKeepsItselfWhileItsSceneLoadsSurvivesTheNextLoad) {
    // Replaces the fixture's loader with one whose object asks to be kept from its own Awake, so
    // the request arrives while the scene is still being built.
    world.SetSceneLoader([](World& w, int index) {
        Scene& s = w.GetScene();
        s.BeginBatch();
        GameObject& service = s.CreateObject("Service" + std::to_string(index));
        service.AddComponent<KeepsItself>();
        s.EndBatch();
        w.SceneLoaded();
    });
    world.LoadScene(0);
    GameObject* service = scene().FindObject("Service0");
    ASSERT_NE(service, nullptr);
    // Service0 still belongs to the loaded scene here, as no frame has run. The next load has to
    // move it out before it frees that scene.
    Ref<GameObject> kept(service);

    world.LoadScene(1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(&kept->GetScene(), &persistent());
    GameObject* next = scene().FindObject("Service1");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(&next->GetScene(), &scene());
    Frames(1);
    EXPECT_EQ(&next->GetScene(), &persistent()) << "moved at the first frame's destroy step";
    // Service0 and Service1 are both kept: an object of an earlier load is not replaced by a later
    // one.
    EXPECT_EQ(persistent().ObjectCount(), 2u);
}

TEST_F(PersistentSceneTest, EveryPassRunsThePersistentSceneFirst) {
    GameObject& local = scene().CreateObject("Local");
    Probe(local, "local");
    GameObject& kept = scene().CreateObject("Kept");
    Probe(kept, "kept");
    world.DontDestroyOnLoad(kept);
    Frames(1);
    // Drops the first frame, which holds the Start lines, so that the next one shows a settled
    // order. Kept was created after Local but now runs before it in each pass.
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"kept:Update", "local:Update", "kept:LateUpdate",
                                             "local:LateUpdate"}));

    log.clear();
    Probe(scene().CreateObject("Late"), "late");
    Probe(persistent().CreateObject("Later"), "later");
    Frames(1, 0.0f);  // no fixed step, whose pass would start both first
    // Starts and Updates are grouped by scene: the persistent scene runs its new Start and its
    // Updates before the loaded scene starts anything. LateUpdate begins only when both scenes
    // have finished Update.
    EXPECT_EQ(
        log, (std::vector<std::string>{"later:Start", "kept:Update", "later:Update", "late:Start",
                                       "local:Update", "late:Update", "kept:LateUpdate",
                                       "later:LateUpdate", "local:LateUpdate", "late:LateUpdate"}));
}

TEST_F(PersistentSceneTest, LookupsSeeBothScenesKeptObjectsFirst) {
    GameObject& local = scene().CreateObject("Local");
    KeptProbe& localProbe = Probe(local, "local");
    GameObject& kept = scene().CreateObject("Kept");
    GameObject& badge = scene().CreateObject("Badge", &kept.GetTransform());
    KeptProbe& keptProbe = Probe(badge, "badge");
    world.DontDestroyOnLoad(kept);
    // The frame carries out the move. Local was created first, so finding it second shows that the
    // scene decides the order before creation does.
    Frames(1);

    EXPECT_EQ(scene().FindAll<KeptProbe>(), (std::vector<KeptProbe*>{&keptProbe, &localProbe}));
    EXPECT_EQ(persistent().FindAll<KeptProbe>(), (std::vector<KeptProbe*>{&keptProbe, &localProbe}))
        << "a kept component looking up from its own scene sees the loaded one too";
    EXPECT_EQ(scene().Find<KeptProbe>(), &keptProbe);
    EXPECT_EQ(scene().FindObject("Kept/Badge"), &badge);
    EXPECT_EQ(persistent().FindObject("Local"), &local);
    EXPECT_EQ(scene().ObjectCount(), 1u) << "the scene's own counts stay its own";
    // One root, although two objects are kept: Badge hangs below Kept.
    EXPECT_EQ(persistent().RootTransforms().size(), 1u);

    Scene scratch(world, "Scratch");
    KeptProbe& scratchProbe = Probe(scratch.CreateObject("Scratch"), "scratch");
    EXPECT_EQ(scratch.FindAll<KeptProbe>(), (std::vector<KeptProbe*>{&scratchProbe}))
        << "a scene the world does not hold sees only itself";
}

TEST_F(PersistentSceneTest, WhatCannotBeKeptFailsLoudlyAndTheRestIsLeftAlone) {
    GameObject& root = scene().CreateObject("Root");
    GameObject& child = scene().CreateObject("Child", &root.GetTransform());
    // A child cannot be kept alone, because it would have to leave the parent that holds it.
    EXPECT_THROW(world.DontDestroyOnLoad(child), std::logic_error) << "only roots are kept";
    Scene scratch(world, "Scratch");
    EXPECT_THROW(world.DontDestroyOnLoad(scratch.CreateObject("Elsewhere")), std::logic_error);

    GameObject& doomed = scene().CreateObject("Doomed");
    scene().Destroy(doomed);
    // Marking an object that is already being destroyed does not throw, but the pending destroy
    // wins.
    world.DontDestroyOnLoad(doomed);
    world.DontDestroyOnLoad(root);
    // The second request for the same root must not move or count it twice.
    world.DontDestroyOnLoad(root);
    world.ResetScene("Next");
    EXPECT_EQ(persistent().ObjectCount(), 2u)
        << "Root and Child, once; the doomed object is not kept";
    world.DontDestroyOnLoad(root);  // already kept
    EXPECT_EQ(&root.GetScene(), &persistent());
}

TEST_F(PersistentSceneTest, AKeptObjectReparentedBeforeTheMoveStaysAndSaysSo) {
    GameObject& kept = scene().CreateObject("Kept");
    GameObject& holder = scene().CreateObject("Holder");
    world.DontDestroyOnLoad(kept);
    // The object was a root when it was marked but is a child when the move is due. The root rule
    // is therefore checked again at that point, and a failure there is logged as a warning rather
    // than thrown.
    kept.GetTransform().SetParent(&holder.GetTransform());
    Ref<GameObject> ref(kept);
    // Capture starts just before the reset, so the one warning expected comes from the move. Its
    // text names the object by its full path, parent included.
    LogCapture logged;
    world.ResetScene("Next");
    EXPECT_FALSE(ref) << "it went with its new parent's scene";
    EXPECT_EQ(persistent().ObjectCount(), 0u);
    ASSERT_EQ(logged.AtLeast(spdlog::level::warn).size(), 1u);
    EXPECT_NE(logged.AtLeast(spdlog::level::warn)[0].text.find("'Holder/Kept'"), std::string::npos);
}

TEST_F(PersistentSceneTest, DestroyingAKeptObjectWorksFromAnySceneAndADelayOutlivesTheLoad) {
    GameObject& now = scene().CreateObject("Now");
    GameObject& later = scene().CreateObject("Later");
    world.DontDestroyOnLoad(now);
    world.DontDestroyOnLoad(later);
    Frames(1);
    Ref<GameObject> nowRef(now);
    Ref<GameObject> laterRef(later);

    // Both calls go through the loaded scene although the objects already live in the persistent
    // one.
    world.GetScene().Destroy(now);
    world.GetScene().Destroy(later, 1.0f);
    Frames(1);
    EXPECT_FALSE(nowRef);
    world.ResetScene("Next");
    ASSERT_TRUE(laterRef);
    Frames(30);
    EXPECT_TRUE(laterRef);
    // At the earlier check 31 frames have passed since the call, about 0.52 s, and the object must
    // still exist. These frames bring it to 62/60, about 1.03 s, past the delay of 1 s.
    Frames(31);
    EXPECT_FALSE(laterRef) << "the delayed destroy was lost with the scene that was asked for it";
    EXPECT_EQ(persistent().ObjectCount(), 0u);
}

TEST_F(PersistentSceneTest, ADelayedDestroyScheduledBeforeTheMoveGoesAlong) {
    GameObject& kept = scene().CreateObject("Kept");
    Ref<GameObject> ref(kept);
    // The delay is scheduled while the object is still in the first scene, so the timer has to
    // move with it. 31 frames, about 0.517 s, then carry it past 0.5 s.
    scene().Destroy(kept, 0.5f);
    world.DontDestroyOnLoad(kept);
    world.ResetScene("Next");
    ASSERT_TRUE(ref);
    Frames(31);
    EXPECT_FALSE(ref);
}

TEST_F(PersistentSceneTest, ChildrenMadeUnderAKeptParentJoinItsScene) {
    GameObject& kept = scene().CreateObject("Kept");
    world.DontDestroyOnLoad(kept);
    world.ResetScene("Next");
    // The call is made on the loaded scene, but the parent decides where the child lives.
    // Otherwise a tree would span two scenes and lose its children at the next load.
    GameObject& child = scene().CreateObject("Child", &kept.GetTransform());
    EXPECT_EQ(&child.GetScene(), &persistent());
    GameObject& copy = scene().Instantiate(child, &kept.GetTransform());
    EXPECT_EQ(&copy.GetScene(), &persistent());
    EXPECT_EQ(kept.GetTransform().ChildCount(), 2);
}

TEST_F(PersistentSceneTest, ValueTweensOfTheUnloadedScenesComponentsAreDroppedUncompleted) {
    GameObject& local = scene().CreateObject("Local");
    KeptProbe& localProbe = Probe(local, "local");
    GameObject& kept = scene().CreateObject("Kept");
    KeptProbe& keptProbe = Probe(kept, "kept");
    world.DontDestroyOnLoad(kept);
    int localCompletions = 0;
    float keptValue = 0.0f;
    // The tween belongs to a component that goes with the unloaded scene. It must be dropped
    // without its completion callback, which could otherwise act on behalf of a freed component.
    world.Tweens().Value(localProbe, 0, 1, 1.0f, [](float) {}).OnComplete([&] {
        ++localCompletions;
    });
    world.Tweens().Value(keptProbe, 0, 1, 1.0f, [&](float v) { keptValue = v; });

    world.ResetScene("Next");
    EXPECT_EQ(world.Tweens().Count(), 1u);
    // 61 frames are about 1.02 s, enough for the kept tween to land on exactly 1 and for the
    // dropped one to have completed had it survived.
    Frames(61);
    EXPECT_EQ(localCompletions, 0);
    EXPECT_EQ(keptValue, 1.0f);
}

TEST(PersistentSceneLifetime, TheWorldFreesKeptObjectsAfterTheLoadedScene) {
    MemoryKeyValueStore store;
    // These are declared outside the block that holds the world, because the components write to
    // them while the world is being destroyed.
    std::vector<std::string> order;
    bool keptGone = false;
    {
        World world(store, 1);
        GameObject& kept = world.GetScene().CreateObject("Kept");
        auto& keptProbe = kept.AddComponent<KeptProbe>();
        keptProbe.destroyedFlag = &keptGone;
        world.DontDestroyOnLoad(kept);
        world.ResetScene("Hotel");

        class OrderProbe : public Component {
        public:
            std::vector<std::string>* order = nullptr;
            std::string name;
            void OnDestroy() override {
                // The lookup doubles as a probe of teardown: Kept is found as long as the
                // persistent scene is intact and is no longer found once that scene is being
                // freed.
                order->push_back(name +
                                 (GetWorld().GetScene().FindObject("Kept") ? " sees Kept" : ""));
            }
        };
        auto& local = world.GetScene().CreateObject("Local").AddComponent<OrderProbe>();
        local.order = &order;
        local.name = "local";
        auto& late = world.GetPersistentScene().CreateObject("Late").AddComponent<OrderProbe>();
        late.order = &order;
        late.name = "kept";
        world.Frame(0.1f);
    }
    EXPECT_TRUE(keptGone) << "the persistent scene was not freed with the world";
    EXPECT_EQ(order, (std::vector<std::string>{"local sees Kept", "kept"}))
        << "the loaded scene goes first, and a scene being freed is out of the lookups";
}

}  // namespace
}  // namespace Velmor::Testing
