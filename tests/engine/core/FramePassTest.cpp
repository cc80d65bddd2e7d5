/*
 * Pins down when a component gets its first Start and which components each frame pass visits.
 * Probes write labelled lines to the fixture's log, and the tests wake, disable, destroy, keep or
 * copy their objects, run frames and compare the lines. A Start that cannot run yet is parked
 * until its object is active and the component enabled, and it comes before that component's first
 * Update. Compile-time checks cover how the overridden steps of a type are detected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {
namespace {

// Logs Start and Update under its label and runs an optional hook in Start.
class StartProbe : public Component {
public:
    std::string label;
    std::vector<std::string>* log = nullptr;
    // Runs inside the Start pass, so changes made here show how a pass copes with objects that
    // wake, sleep or appear while it is under way.
    std::function<void()> onStart;

    void Start() override {
        // There is no null check, so log must be set before the first frame reaches the component.
        log->push_back(label + ":Start");
        if (onStart)
            onStart();
    }
    void Update() override { log->push_back(label + ":Update"); }
};

class LateOnly : public Component {
public:
    void LateUpdate() override {}
};
class UpdateInBase : public StartProbe {};
class PrivateStep : public Component {
    void FixedUpdate() override {}
};
class NoSteps : public Component {};

// A type that overrides no step gets an empty mask. The checks run at compile time, so a wrong
// mask stops the build instead of failing a test.
static_assert(FramePhasesOf<NoSteps>() == 0);
static_assert(FramePhasesOf<LateOnly>() == FramePhaseBits::kLateUpdate);
static_assert(FramePhasesOf<UpdateInBase>() == FramePhaseBits::kUpdate, "a base's override counts");
static_assert(FramePhasesOf<PrivateStep>() == FramePhaseBits::kFixedUpdate,
              "an override out of sight counts");

}  // namespace

// Registered: copies made through the registry keep their per-step lists.
class CopiedStepper : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
VELMOR_REGISTER_COMPONENT(CopiedStepper);

namespace {

class FramePassTest : public CoreTest {
protected:
    // The label and log are set after AddComponent returns, which is early enough because Start
    // waits for a frame.
    StartProbe& Probe(const std::string& label, GameObject& on) {
        auto& p = on.AddComponent<StartProbe>();
        p.label = label;
        p.log = &log;
        return p;
    }
    // Start lines of the log, in order.
    std::vector<std::string> Starts() const {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            if (line.ends_with(":Start"))
                out.push_back(line.substr(0, line.size() - 6));
        }
        return out;
    }
};

// B wakes before A, yet "a" starts first, because the order follows the creation of the
// components. The third probe is added while its object is already inactive and still takes its
// place at the end.
TEST_F(FramePassTest, ParkedStartsRunInCreationOrderWhateverOrderTheirObjectsWake) {
    GameObject& a = scene().CreateObject("A");
    GameObject& b = scene().CreateObject("B");
    Probe("a", a);
    Probe("b", b);
    a.SetActive(false);
    b.SetActive(false);
    Probe("made on inactive", a);
    Frames(3);
    EXPECT_TRUE(log.empty());
    b.SetActive(true);
    a.SetActive(true);
    Frames(1);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"a", "b", "made on inactive"}));
}

// A Start that wakes objects: one created after the starter starts in the same
// pass (before any Update), one created before waits for the next pass.
TEST_F(FramePassTest, AStartThatWakesObjectsStartsTheLaterOnesInTheSamePass) {
    GameObject& early = scene().CreateObject("Early");
    GameObject& starter = scene().CreateObject("Starter");
    GameObject& late = scene().CreateObject("Late");
    Probe("early", early);
    Probe("starter", starter).onStart = [&] {
        early.SetActive(true);
        late.SetActive(true);
    };
    Probe("late", late);
    early.SetActive(false);
    late.SetActive(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"starter:Start", "late:Start", "starter:Update",
                                             "late:Update"}));
    // The second frame has no Start line for starter or late, as each component starts once. Only
    // early is still waiting.
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"early:Start", "early:Update", "starter:Update",
                                             "late:Update"}));
}

TEST_F(FramePassTest, ADisabledComponentStartsOnceEnabledAndAParkedOneCanBeDestroyed) {
    GameObject& go = scene().CreateObject("Go");
    GameObject& hidden = scene().CreateObject("Hidden");
    StartProbe& p = Probe("p", go);
    Probe("hidden", hidden);
    p.SetEnabled(false);
    hidden.SetActive(false);
    Frames(2);
    EXPECT_TRUE(log.empty());
    // The hidden probe never started. Its parked entry must not keep the object alive or bring a
    // Start after the destroy, so one object is left and no "hidden" line appears.
    scene().Destroy(hidden);
    p.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"p:Start", "p:Update", "p:Update"}));
    EXPECT_EQ(scene().ObjectCount(), 1u);
}

TEST_F(FramePassTest, AnObjectDeactivatedByAnEarlierStartWaitsUntilItIsActiveAgain) {
    GameObject& starter = scene().CreateObject("Starter");
    GameObject& late = scene().CreateObject("Late");
    // Late comes after starter in the pass, so it is put to sleep before its turn and its Start
    // has to be parked again.
    Probe("starter", starter).onStart = [&] { late.SetActive(false); };
    Probe("late", late);
    Frames(2);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"starter"}));
    late.SetActive(true);
    Frames(1);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"starter", "late"}));
}

TEST_F(FramePassTest, AParkedComponentKeptAcrossALoadStartsInTheKeptScene) {
    GameObject& kept = scene().CreateObject("Kept");
    GameObject& child = scene().CreateObject("Child", &kept.GetTransform());
    Probe("child", child);
    child.SetActive(false);
    Frames(1);
    // Keeping the root takes the inactive child along, so its pending Start has to follow it into
    // the persistent scene.
    world.DontDestroyOnLoad(kept);
    world.ResetScene("Next");
    Frames(1);
    EXPECT_TRUE(log.empty());
    child.SetActive(true);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"child:Start", "child:Update"}));
    EXPECT_EQ(&child.GetScene(), &world.GetPersistentScene());
}

TEST_F(FramePassTest, CopiesUpdateAndComponentsAddedDuringAPassJoinTheNext) {
    GameObject& original = scene().CreateObject("Original");
    original.AddComponent<CopiedStepper>();
    GameObject& copy = scene().Instantiate(original);
    // The copy was made before this probe was added, so it holds only the CopiedStepper. The added
    // probe misses the rest of the first frame and gets its Start and first Update in the second.
    Probe("adder", original).onStart = [&] { Probe("added", copy); };
    Frames(2);
    EXPECT_EQ(copy.GetComponent<CopiedStepper>()->updates, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"adder:Start", "adder:Update", "added:Start",
                                             "adder:Update", "added:Update"}));
}

}  // namespace
}  // namespace Velmor::Testing
