/*
 * Checks that the world charges the time of a component's Update to the Update phase, counts
 * frames and clears both on reset. A component that burns a known minimum of time gives the totals
 * a lower bound.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/FrameTimings.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {
namespace {

using namespace std::chrono_literals;

// Spends at least `spend` of wall-clock time in each Update.
class SlowUpdate final : public Component {
public:
    std::chrono::microseconds spend{200};
    void Update() override {
        // Reads the same clock as the timings, so both measure alike.
        const auto until = FrameTimings::Clock::now() + spend;
        while (FrameTimings::Clock::now() < until) {
        }
    }
};

using FrameTimingsTest = CoreTest;

TEST_F(FrameTimingsTest, ChargesEachStepToItsPhaseAndCountsFrames) {
    scene().CreateObject("Slow").AddComponent<SlowUpdate>();
    Frames(3);
    const FrameTimings& timings = world.Timings();
    EXPECT_EQ(timings.frames, 3);
    // Three frames of at least 200 us each give 600 us.
    EXPECT_GE(timings.Total(FramePhase::Update), 600us) << "Update's time went to another phase";
    EXPECT_GE(timings.MeanMicroseconds(FramePhase::Update), 200.0);
    world.ResetTimings();
    EXPECT_EQ(world.Timings().frames, 0);
    EXPECT_EQ(world.Timings().Total(FramePhase::Update), FrameTimings::Clock::duration::zero());
    // With zero frames the mean reads 0 instead of dividing by zero.
    EXPECT_EQ(world.Timings().MeanMicroseconds(FramePhase::Update), 0.0);
}

}  // namespace
}  // namespace Velmor::Testing
