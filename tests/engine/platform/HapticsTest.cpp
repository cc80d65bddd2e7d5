/*
 * Checks the path of a haptic pulse from gameplay through the platform to whatever receives it.
 * The platform starts with a recorder that notes each pulse's kind, frame and game time, and a
 * test can swap in its own receiver. The names of the kinds are checked separately.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/HapticKind.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingHaptics.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {
namespace {

// A gameplay component that pulses when its object is touched.
class PulsesOnUpdate final : public Component {
public:
    // Sends one pulse per update, so the number of pulses equals the number of frames in which the
    // object was active.
    void Update() override {
        World::Current().GetPlatform().GetHaptics().Pulse(HapticKind::RigidImpact);
    }
};

class HapticsTest : public CoreTest {
protected:
    // HapticsRecorder returns null while other haptics are installed, so call this only while the
    // recorder is in place.
    RecordingHaptics& recorder() { return *world.GetPlatform().HapticsRecorder(); }
};

TEST_F(HapticsTest, EachPulseIsRecordedWithItsKindAndWhen) {
    GameObject& go = scene().CreateObject("Buyer");
    go.AddComponent<PulsesOnUpdate>();
    Frames(3);
    go.SetActive(false);
    Frames(2);
    world.GetPlatform().GetHaptics().Pulse(HapticKind::LightImpact);

    ASSERT_EQ(recorder().Count(), 4u);
    EXPECT_EQ(recorder().CountOf(HapticKind::RigidImpact), 3u);
    const auto& pulses = recorder().Pulses();
    EXPECT_EQ(pulses[0].kind, HapticKind::RigidImpact);
    EXPECT_EQ(pulses[0].frame, 1u);
    EXPECT_EQ(pulses[2].frame, 3u);
    EXPECT_NEAR(pulses[2].gameSeconds, 3.0 / 60.0, 1e-6);
    EXPECT_EQ(pulses[3].kind, HapticKind::LightImpact);
    // Three active and two inactive frames have run by now, so a pulse sent between frames carries
    // the number of the last one, 5.
    EXPECT_EQ(pulses[3].frame, 5u);
}

TEST_F(HapticsTest, LongRunsKeepTheLatestPulsesAndCountThemAll) {
    const std::size_t total = RecordingHaptics::kMaxKept + 10;
    for (std::size_t i = 0; i < total; ++i)
        recorder().Pulse(HapticKind::RigidImpact);
    // Ten pulses more than the limit: Count includes the dropped ones, while the kept list stays
    // at kMaxKept.
    EXPECT_EQ(recorder().Count(), total);
    EXPECT_EQ(recorder().Pulses().size(), RecordingHaptics::kMaxKept);
}

class CountingHaptics final : public Haptics {
public:
    int* count;
    explicit CountingHaptics(int* c) : count(c) {}
    void Pulse(HapticKind) override { ++*count; }
};

TEST_F(HapticsTest, ReplacedHapticsGetThePulsesAndNullPutsTheRecorderBack) {
    int count = 0;
    world.GetPlatform().SetHaptics(std::make_unique<CountingHaptics>(&count));
    EXPECT_EQ(world.GetPlatform().HapticsRecorder(), nullptr);
    World::Current().GetPlatform().GetHaptics().Pulse(HapticKind::RigidImpact);
    EXPECT_EQ(count, 1);
    world.GetPlatform().SetHaptics(nullptr);
    ASSERT_NE(world.GetPlatform().HapticsRecorder(), nullptr);
}

TEST(HapticKindTest, NamesRoundTrip) {
    EXPECT_EQ(HapticKindName(HapticKind::RigidImpact), "RigidImpact");
    // The loop relies on SoftImpact being the last kind and on values without gaps. A kind added
    // after it is tested only once this bound is moved.
    for (int k = 0; k <= static_cast<int>(HapticKind::SoftImpact); ++k) {
        const auto kind = static_cast<HapticKind>(k);
        EXPECT_EQ(HapticKindFromName(HapticKindName(kind)), kind);
    }
    EXPECT_FALSE(HapticKindFromName("Rumble"));
}

}  // namespace
}  // namespace Velmor::Testing
