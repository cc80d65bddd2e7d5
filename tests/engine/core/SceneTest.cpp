/*
 * Covers the basic promises of a scene: the order of component steps, activation, lookups by type,
 * destruction, copying, deferred work and errors in callbacks. Most tests attach a probe that
 * appends "label:step" lines to the fixture's log, run a few frames and compare the lines. Others
 * read Ref values, which turn empty once their object is freed. Since a probe gets its log only
 * after it has been added, steps that run during AddComponent leave no line.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {

// Records its steps in a shared log.
class ProbeComponent : public Component {
public:
    std::string label = "probe";
    Ref<GameObject> target;
    Ref<ProbeComponent> peer;
    std::vector<Ref<GameObject>> list;
    std::vector<std::string>* log = nullptr;

    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Lists the fields the registry knows, including single references and a list of them, so that
    // the copy test can check each kind. The log pointer is not among them.
    static void Describe(TypeBuilder<ProbeComponent>& t) {
        t.Field("label", &ProbeComponent::label)
            .Field("target", &ProbeComponent::target)
            .Field("peer", &ProbeComponent::peer)
            .Field("list", &ProbeComponent::list);
    }

private:
    void Note(const char* step) {
        if (log)
            log->push_back(label + ":" + step);
    }
};
VELMOR_REGISTER_COMPONENT(ProbeComponent);

namespace {

using SceneTest = CoreTest;

TEST_F(SceneTest, StepsRunInOrderAndStartPrecedesFirstUpdate) {
    GameObject& go = scene().CreateObject("A");
    auto& p = go.AddComponent<ProbeComponent>();
    p.log = &log;  // set after Awake ran
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"probe:Start", "probe:Update", "probe:LateUpdate"}));
}

TEST_F(SceneTest, InactiveObjectsGetNoFrameCallsUntilActivated) {
    GameObject& parent = scene().CreateObject("Parent");
    GameObject& child = scene().CreateObject("Child", &parent.GetTransform());
    auto& p = child.AddComponent<ProbeComponent>();
    p.log = &log;
    // Only the parent is switched off. The probe sits on the child, so OnDisable and the missing
    // frame calls show that activity is inherited.
    parent.SetActive(false);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"probe:OnDisable"}));
    log.clear();
    parent.SetActive(true);
    Frames(1);
    // Start was held back while the object was inactive, so it follows OnEnable here and still
    // precedes the first Update.
    EXPECT_EQ(log, (std::vector<std::string>{"probe:OnEnable", "probe:Start", "probe:Update",
                                             "probe:LateUpdate"}));
}

TEST_F(SceneTest, FindAllKeepsCreationOrderAndSkipsInactive) {
    GameObject& a = scene().CreateObject("A");
    GameObject& b = scene().CreateObject("B");
    GameObject& c = scene().CreateObject("C");
    // The probes are added in the order C, A, B, unlike their objects, so the results show that
    // the order of components counts and not that of objects.
    auto& pc = c.AddComponent<ProbeComponent>();
    auto& pa = a.AddComponent<ProbeComponent>();
    auto& pb = b.AddComponent<ProbeComponent>();
    b.SetActive(false);
    EXPECT_EQ(scene().FindAll<ProbeComponent>(), (std::vector<ProbeComponent*>{&pc, &pa}));
    EXPECT_EQ(scene().FindAll<ProbeComponent>(true), (std::vector<ProbeComponent*>{&pc, &pa, &pb}));
    EXPECT_EQ(scene().Find<ProbeComponent>(), &pc);
}

// Searches by a base or an interface: the answer for each concrete type is
// kept, so it must hold for types met first as a miss, and the pointer must be
// the interface's even where it does not start the object.
class Tagged {
public:
    virtual ~Tagged() = default;
    int tag = 7;
};
// Tagged is the second base, so its part does not start the object and a Tagged pointer differs
// from the address of the component.
class ProbeWithTag final : public ProbeComponent, public Tagged {};
class PlainTagged final : public Component, public Tagged {};

TEST_F(SceneTest, FindAllByAnInterfaceGivesEachMatchOnceItsTypeIsKnown) {
    auto& plain = scene().CreateObject("Plain").AddComponent<PlainTagged>();
    auto& probe = scene().CreateObject("Probe").AddComponent<ProbeComponent>();
    // Runs before any ProbeWithTag exists, so that type is first met after an answer for this
    // search is already kept.
    EXPECT_EQ(scene().FindAll<ProbeComponent>(), (std::vector<ProbeComponent*>{&probe}));
    auto& both = scene().CreateObject("Both").AddComponent<ProbeWithTag>();
    // The second round repeats the searches when the answer for each type is already known and
    // must give the same result.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(scene().FindAll<ProbeComponent>(), (std::vector<ProbeComponent*>{&probe, &both}));
        const std::vector<Tagged*> tagged = scene().FindAll<Tagged>();
        ASSERT_EQ(tagged, (std::vector<Tagged*>{static_cast<Tagged*>(&plain),
                                                static_cast<Tagged*>(&both)}));
        // Reading the member proves that the pointer was adjusted to the Tagged part; a wrong
        // address would be unlikely to hold 7.
        EXPECT_EQ(tagged[1]->tag, 7);
        EXPECT_EQ(scene().Find<Tagged>(), static_cast<Tagged*>(&plain));
        EXPECT_EQ(scene().Find<PlainTagged>(), &plain);
    }
}

TEST_F(SceneTest, RefReadsNoneOnceTheObjectIsFreed) {
    GameObject& go = scene().CreateObject("Doomed");
    auto& probe = go.AddComponent<ProbeComponent>();
    Ref<GameObject> ref(go);
    Ref<ProbeComponent> componentRef(probe);
    scene().Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame's destroy step
    EXPECT_TRUE(go.IsDestroying());
    // Lookups skip an object as soon as its destroy is requested, even though a Ref to it still
    // holds.
    EXPECT_EQ(scene().Find<ProbeComponent>(), nullptr);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(SceneTest, DelayedDestroyWaitsForGameTime) {
    GameObject& go = scene().CreateObject("Later");
    Ref<GameObject> ref(go);
    scene().Destroy(go, 0.5f);
    Frames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    // 26 frames of 0.02 s make 0.52 s, past the delay of 0.5 s.
    Frames(6, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, DestroyingAParentFreesTheSubtreeWithOnDestroy) {
    GameObject& parent = scene().CreateObject("Parent");
    GameObject& child = scene().CreateObject("Child", &parent.GetTransform());
    auto& p = child.AddComponent<ProbeComponent>();
    p.log = &log;
    Ref<GameObject> childRef(child);
    // Only the parent is passed to Destroy. The probe on its child must still get OnDisable and
    // then OnDestroy before it is freed.
    scene().Destroy(parent);
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(log, (std::vector<std::string>{"probe:OnDisable", "probe:OnDestroy"}));
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject& outside = scene().CreateObject("Outside");
    GameObject& root = scene().CreateObject("Template");
    GameObject& inner = scene().CreateObject("Inner", &root.GetTransform());
    inner.GetTransform().SetLocalPosition({1, 2, 3});
    auto& rootProbe = root.AddComponent<ProbeComponent>();
    auto& innerProbe = inner.AddComponent<ProbeComponent>();
    rootProbe.label = "root";
    rootProbe.target = Ref<GameObject>(inner);
    rootProbe.peer = Ref<ProbeComponent>(innerProbe);
    // One entry points inside the copied tree and one outside it. In the copy the first must lead
    // to the new Inner, while the second must still lead to the same Outside.
    rootProbe.list = {Ref<GameObject>(inner), Ref<GameObject>(outside)};
    innerProbe.target = Ref<GameObject>(outside);

    GameObject& copy = scene().Instantiate(root, Vector3{5, 0, 0}, kIdentityRotation);
    auto* copyProbe = copy.GetComponent<ProbeComponent>();
    ASSERT_NE(copyProbe, nullptr);
    // Looks for the child first, so that a missing copy fails the check below instead of
    // dereferencing null.
    GameObject* copyInner = copy.GetTransform().Find("Inner")
                                ? &copy.GetTransform().Find("Inner")->GetGameObject()
                                : nullptr;
    ASSERT_NE(copyInner, nullptr);
    EXPECT_EQ(copyProbe->label, "root");
    EXPECT_EQ(copyProbe->target.Get(), copyInner);
    EXPECT_EQ(copyProbe->peer.Get(), copyInner->GetComponent<ProbeComponent>());
    EXPECT_EQ(copyProbe->list[0].Get(), copyInner);
    EXPECT_EQ(copyProbe->list[1].Get(), &outside);
    EXPECT_EQ(copyInner->GetComponent<ProbeComponent>()->target.Get(), &outside);
    // The copied root stands at x = 5 and Inner keeps its local x = 1, which gives 6 in world
    // space.
    EXPECT_NEAR(copyInner->GetTransform().Position().x, 6.0f, 1e-5f);
}

TEST_F(SceneTest, DeferredWorkRunsAfterTheCurrentStepAndItsOwnDeferralsNextTurn) {
    std::vector<int> order;
    world.Defer([&] {
        order.push_back(1);
        // Deferred from inside deferred work, so it waits for the next RunDeferred. Running it in
        // the same turn would let work that keeps deferring itself loop without end.
        world.Defer([&] { order.push_back(3); });
    });
    order.push_back(0);
    EXPECT_EQ(order, (std::vector<int>{0}));
    world.RunDeferred();
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    world.RunDeferred();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3}));
}

TEST_F(SceneTest, FailingCallbackIsReportedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // The throwing object is created before the probe, so its exception comes while the probe's
    // Update is still to run.
    scene().CreateObject("T").AddComponent<Thrower>();
    auto& p = scene().CreateObject("P").AddComponent<ProbeComponent>();
    p.log = &log;
    Frames(1);
    ASSERT_EQ(errors.size(), 1u);
    // Searches for the text instead of comparing it, which leaves the report free to add details
    // around the message.
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    // LateUpdate is the probe's last step of the frame, so finding it at the end shows that the
    // later pass still ran.
    EXPECT_EQ(log.back(), "probe:LateUpdate");
}

}  // namespace
}  // namespace Velmor::Testing
