/*
 * Checks behaviour that depends on the world's clock (routines that wait and tweens that write
 * values), along with signal dispatch and the seeded random generator. The timed tests start a
 * routine or tween on an object, step the shared world with Frames, then read a flag, counter or
 * transform. Because the time scale and the running routines belong to that world, the order of
 * setup, steps and checks is part of what is tested.
 */
#include <gtest/gtest.h>

#include "engine/core/Signal.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {
namespace {

class Host : public Component {};

// The pointer is held across the wait, so the bool must outlive the routine. If the routine is
// dropped while waiting, the flag stays false.
Routine SetAfter(float seconds, bool* flag) {
    co_await Wait(seconds);
    *flag = true;
}

// Counts before it waits, so starting it gives 1 with no frame run. It has no end of its own.
Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

using TimingTest = CoreTest;

TEST_F(TimingTest, WaitRunsOnScaledGameTimeAndFreezesAtScaleZero) {
    auto& host = scene().CreateObject("Host").AddComponent<Host>();
    bool done = false;
    host.StartRoutine(SetAfter(1.0f, &done));
    Frames(25, 0.02f);  // 0.5 s
    EXPECT_FALSE(done);
    world.GetTime().SetTimeScale(0.0f);
    // 100 steps of 0.02 s are 2 s of unscaled time, twice the whole wait, so a routine on real
    // time would finish here.
    Frames(100, 0.02f);
    EXPECT_FALSE(done);
    world.GetTime().SetTimeScale(1.0f);
    // 0.5 s + 0.52 s passes the 1 s wait by one frame, so float rounding in the sum cannot decide
    // the result.
    Frames(26, 0.02f);
    EXPECT_TRUE(done);
}

TEST_F(TimingTest, RoutineRunsAtOnceUpToItsFirstWait) {
    auto& host = scene().CreateObject("Host").AddComponent<Host>();
    int frames = 0;
    host.StartRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 1);
    Frames(3);
    EXPECT_EQ(frames, 4);
}

TEST_F(TimingTest, DestroyingOrDeactivatingTheHostStopsItsRoutines) {
    GameObject& a = scene().CreateObject("A");
    GameObject& b = scene().CreateObject("B");
    bool doneA = false;
    bool doneB = false;
    a.AddComponent<Host>().StartRoutine(SetAfter(0.1f, &doneA));
    b.AddComponent<Host>().StartRoutine(SetAfter(0.1f, &doneB));
    scene().Destroy(a);
    b.SetActive(false);
    Frames(1);
    // Switching b on again would let a merely paused routine resume and set doneB.
    b.SetActive(true);
    Frames(20);
    EXPECT_FALSE(doneA);
    EXPECT_FALSE(doneB);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(TimingTest, PathTweenEndsExactlyOnItsLastWaypoint) {
    GameObject& go = scene().CreateObject("Mover");
    bool completed = false;
    const std::vector<Vector3> path{
        {0.3f, 1.7f, 0.1f}, {2.9f, 0.35f, -1.3f}, {1.0f / 3.0f, 2.0f / 7.0f, 5.1f}};
    world.Tweens().LocalPath(go.GetTransform(), path, 0.6f).SetEase(Ease::OutCirc).OnComplete([&] {
        completed = true;
    });
    // 17 steps reach 0.567 s of 0.6 s and 19 reach 0.633 s. The 18th, right on the end, is left
    // unchecked because rounding decides it.
    Frames(17, 1.0f / 30.0f);
    EXPECT_FALSE(completed);
    Frames(2, 1.0f / 30.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(go.GetTransform().LocalPosition(), path.back());  // exactly, not nearly
}

TEST_F(TimingTest, TweensFreezeAtScaleZero) {
    GameObject& go = scene().CreateObject("Mover");
    world.Tweens().LocalMove(go.GetTransform(), {10, 0, 0}, 1.0f);
    Frames(25, 0.02f);
    const float halfway = go.GetTransform().LocalPosition().x;
    EXPECT_NEAR(halfway, 5.0f, 1e-3f);
    world.GetTime().SetTimeScale(0.0f);
    Frames(50, 0.02f);
    EXPECT_EQ(go.GetTransform().LocalPosition().x, halfway);
}

TEST_F(TimingTest, DestroyingTheTargetKillsItsTweensWithoutCompleting) {
    GameObject& go = scene().CreateObject("Mover");
    bool completed = false;
    auto tween = world.Tweens().Move(go.GetTransform(), {1, 0, 0}, 0.5f);
    tween->OnComplete([&] { completed = true; });
    Frames(2);
    scene().Destroy(go);
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TimingTest, KillWithCompleteJumpsToTheEnd) {
    GameObject& go = scene().CreateObject("Mover");
    bool completed = false;
    world.Tweens().Scale(go.GetTransform(), {2, 2, 2}, 5.0f).OnComplete([&] { completed = true; });
    Frames(1);
    // One frame into five seconds the scale is barely changed, so the end value below can only
    // come from the jump.
    EXPECT_EQ(world.Tweens().Kill(go, true), 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(go.GetTransform().LocalScale(), Vector3(2, 2, 2));
}

TEST_F(TimingTest, ATweenOfAFreedTargetStopsEvenWhileARefToItLives) {
    struct Plain : Object {};
    auto target = std::make_unique<Plain>();
    Ref<Plain> held(target.get());  // keeps the token allocated after the free
    int writes = 0;
    world.Tweens().Value(*target, 0.0f, 1.0f, 1.0f, [&](float) { ++writes; });
    Frames(1);
    // The first frame may already have written, so the count is compared with this value and not
    // with 0.
    const int before = writes;
    target.reset();
    Frames(5);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(held);
}

struct NumberSignal : Signal<int> {};

TEST_F(TimingTest, FailingListenerStopsTheDispatchAndReachesTheDispatcher) {
    std::vector<int> seen;
    auto& signal = SignalBus::Get<NumberSignal>();
    signal.AddListener([&](int n) { seen.push_back(n); });
    signal.AddListener([&](int) { throw std::runtime_error("listener failed"); });
    signal.AddListener([&](int n) { seen.push_back(n * 10); });
    EXPECT_THROW(signal.Dispatch(7), std::runtime_error);
    // The third listener would have added 70.
    EXPECT_EQ(seen, (std::vector<int>{7}));
}

TEST_F(TimingTest, ListenersAddedDuringADispatchCountFromTheNext) {
    std::vector<int> seen;
    auto& signal = SignalBus::Get<NumberSignal>();
    signal.AddListener([&](int n) {
        seen.push_back(n);
        signal.AddListener([&](int m) { seen.push_back(-m); });
    });
    // Priority -1 runs ahead of the listener added before it, so Dispatch(1) records 101 and then
    // 1. The listener added meanwhile would have recorded -1.
    signal.AddListener([&](int n) { seen.push_back(n + 100); }, -1);
    signal.Dispatch(1);
    EXPECT_EQ(seen, (std::vector<int>{101, 1}));
    // Resetting the scene drops the listeners, so the next dispatch records nothing.
    world.ResetScene();
    signal.Dispatch(2);
    EXPECT_EQ(seen, (std::vector<int>{101, 1}));
}

TEST_F(TimingTest, SeededRandomRepeats) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 100; ++i) {
        // Each draw advances its generator, so a is drawn once per pass to stay in step with b.
        const int x = a.Range(0, 7);
        EXPECT_EQ(x, b.Range(0, 7));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 7);
    }
    EXPECT_EQ(a.Range(3, 3), 3);
}

}  // namespace
}  // namespace Velmor::Testing
