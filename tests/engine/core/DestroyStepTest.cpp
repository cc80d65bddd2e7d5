/*
 * Checks what the frame's destroy step frees when the hierarchy changes around a pending destroy,
 * and what happens to a routine whose object is deactivated while it runs. Each row builds two
 * small trees, destroys one object and applies its change either from inside that object's
 * OnDestroy or straight after the Destroy call. One frame then carries out the destroy, and the
 * OnDestroy log, a walk from the roots and the scene's own counts must all agree with the row. The
 * routine test runs without a row: it starts one routine from inside another and looks at how far
 * the outer one got.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {
namespace {

// Logs its OnDestroy and runs an optional hook inside it.
class DestroyHook : public Component {
public:
    // Null turns logging off. The vector must outlive the component, because OnDestroy can still
    // run while the world is torn down.
    std::vector<std::string>* log = nullptr;
    std::function<void()> onDestroy;

    void OnDestroy() override {
        if (log)
            log->push_back(GetGameObject().Name());
        // The hook runs after the name is logged, so the entry is there whatever the hook does to
        // the tree.
        if (onDestroy)
            onDestroy();
    }
};

// Parent/Dying and Bystander/BystanderChild, each with a hook; "Dying" is
// destroyed and `act` changes the hierarchy either right after that call or
// from inside Dying's OnDestroy.
struct DestroyStepCase {
    const char* name;
    bool fromOnDestroy;
    std::function<void(Scene&, GameObject& dying, GameObject& parent, GameObject& bystander)> act;
    // Both lists must be written in sorted order: the test sorts only what it collected, so the
    // order of the OnDestroy calls is not checked.
    std::vector<std::string> destroyed;  // OnDestroy calls, sorted
    std::vector<std::string> left;       // objects still in the scene, sorted

    // GoogleTest finds this by argument lookup and prints the row's name in its messages instead
    // of the raw bytes of the struct.
    friend void PrintTo(const DestroyStepCase& c, std::ostream* out) { *out << c.name; }
};

class DestroyStepTest : public CoreTest, public ::testing::WithParamInterface<DestroyStepCase> {
protected:
    GameObject& Hooked(const std::string& name, Transform* parent = nullptr) {
        GameObject& object = scene().CreateObject(name, parent);
        object.AddComponent<DestroyHook>().log = &log;
        return object;
    }
    // Names of every object reachable from the roots; the walk reads each one,
    // so a freed object still linked in is caught.
    std::vector<std::string> Reachable() {
        std::vector<std::string> names;
        // A std::function rather than a plain lambda, since the walk has to call itself by name.
        std::function<void(Transform&)> walk = [&](Transform& t) {
            names.push_back(t.GetGameObject().Name());
            for (Transform* child : t.Children())
                walk(*child);
        };
        for (Transform* root : scene().RootTransforms())
            walk(*root);
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_P(DestroyStepTest, FreesWholeSubtreesAfterTheirOnDestroyAndLeavesNoFreedObjectLinked) {
    const DestroyStepCase& c = GetParam();
    GameObject& parent = Hooked("Parent");
    GameObject& dying = Hooked("Dying", &parent.GetTransform());
    GameObject& bystander = Hooked("Bystander");
    Hooked("BystanderChild", &bystander.GetTransform());
    // Captures the locals by reference, which holds because the hook fires within the Frames(1)
    // call below, while they are still in scope.
    auto act = [&] { c.act(scene(), dying, parent, bystander); };
    if (c.fromOnDestroy)
        dying.GetComponent<DestroyHook>()->onDestroy = act;

    scene().Destroy(dying);
    if (!c.fromOnDestroy)
        act();
    Frames(1);

    // A sorted copy, so the log itself keeps the order of the calls.
    std::vector<std::string> destroyed = log;
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, c.destroyed) << "each destroyed component gets OnDestroy once";
    EXPECT_EQ(Reachable(), c.left);
    EXPECT_EQ(scene().ObjectCount(), c.left.size())
        << "nothing freed is kept, nothing kept is lost";
    // Passing true counts components on inactive objects too. Each object left has exactly one
    // hook, so the count must equal the number of names left.
    EXPECT_EQ(scene().FindAll<DestroyHook>(true).size(), c.left.size());
    Frames(2);  // the frame passes read every component left
    EXPECT_EQ(Reachable(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyStepTest,
    ::testing::Values(
        DestroyStepCase{"OnDestroyDestroysAnotherTree",
                        true,
                        [](Scene& s, GameObject&, GameObject&, GameObject& b) { s.Destroy(b); },
                        {"Bystander", "BystanderChild", "Dying"},
                        {"Parent"}},
        DestroyStepCase{"OnDestroyDestroysItsParent",
                        true,
                        [](Scene& s, GameObject&, GameObject& p, GameObject&) { s.Destroy(p); },
                        {"Dying", "Parent"},
                        {"Bystander", "BystanderChild"}},
        DestroyStepCase{"OnDestroyAttachesALiveTree",
                        true,
                        [](Scene&, GameObject& d, GameObject&, GameObject& b) {
                            // The attached tree was never passed to Destroy, yet it shares the
                            // fate of its new parent: Bystander and BystanderChild both get
                            // OnDestroy and only Parent is left.
                            b.GetTransform().SetParent(&d.GetTransform(), true);
                        },
                        {"Bystander", "BystanderChild", "Dying"},
                        {"Parent"}},
        DestroyStepCase{"OnDestroyCreatesAChild",
                        true,
                        [](Scene& s, GameObject& d, GameObject&, GameObject&) {
                            // Late is made without a hook, so it cannot show up among the
                            // destroyed names. Its absence from the names left and from the object
                            // count proves that it was freed.
                            s.CreateObject("Late", &d.GetTransform());
                        },
                        {"Dying"},
                        {"Bystander", "BystanderChild", "Parent"}},
        DestroyStepCase{"TreeAttachedBeforeTheDestroyStep",
                        false,
                        [](Scene&, GameObject& d, GameObject&, GameObject& b) {
                            b.GetTransform().SetParent(&d.GetTransform(), true);
                        },
                        {"Bystander", "BystanderChild", "Dying"},
                        {"Parent"}}),
    [](const auto& row) { return std::string(row.param.name); });

// Starts a routine on a sibling that deactivates their object, stopping this one.
class NestedHost : public Component {
public:
    std::vector<int> reached;

    Routine Outer(Component& sibling) {
        reached.push_back(1);
        // Deactivate has no wait, so it runs to its end inside this call and the object is already
        // inactive when 2 is recorded.
        sibling.StartRoutine(Deactivate());
        reached.push_back(2);
        co_await NextFrame();
        reached.push_back(3);
    }

private:
    Routine Deactivate() {
        GetGameObject().SetActive(false);
        // Makes the function a coroutine although it waits for nothing.
        co_return;
    }
};

using RoutineStopTest = CoreTest;

TEST_F(RoutineStopTest, RoutineStoppedByOneItStartedEndsAtItsNextWait) {
    GameObject& object = scene().CreateObject("Host");
    auto& host = object.AddComponent<NestedHost>();
    auto& sibling = object.AddComponent<NestedHost>();
    host.StartRoutine(host.Outer(sibling));
    EXPECT_EQ(host.reached, (std::vector<int>{1, 2})) << "it runs on to its wait";
    // The outer routine is already gone here, before any frame has run.
    EXPECT_EQ(world.Routines().Count(), 0u);
    // Activating the object again shows that a stopped routine is not revived with it.
    object.SetActive(true);
    Frames(2);
    EXPECT_EQ(host.reached, (std::vector<int>{1, 2})) << "and never resumes";
}

}  // namespace
}  // namespace Velmor::Testing
