#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/MemoryAnalyticsSink.h"
#include "engine/platform/RecordingHaptics.h"
#include "tests/workers/WorkersHotelFixture.h"

namespace Bellhop::Testing {
namespace {

// Writes down every text a label shows, frame by frame.
class LabelWatch final : public Velmor::Component {
public:
    Velmor::Ref<Velmor::WorldLabel> label;
    std::vector<std::string> texts;

    void LateUpdate() override {
        if (label && (texts.empty() || texts.back() != label->GetText()))
            texts.push_back(label->GetText());
    }
};

using HiringHotelTest = WorkersHotelTest;

// The shipped host, walked to by the stick with the money for it: its price
// label counts down by a tenth of the price per note, and the last note hires it.
TEST_F(HiringHotelTest, WalkingIntoTheHostsZonePaysItDownAndHiresIt) {
    Prepare(1, false, false, true, 3, 1000);
    Launch();
    HostComponent& host = Host();
    auto& watch = world.GetScene().CreateObject("LabelWatch").AddComponent<LabelWatch>();
    watch.label = host.GetPriceText();
    const auto pulsesBefore =
        world.GetPlatform().HapticsRecorder()->CountOf(Velmor::HapticKind::RigidImpact);

    const Vector3 at = host.GetTransform().Position();
    WalkTo(at.x, at.z);
    ASSERT_TRUE(RunUntil([&host] { return host.IsHired(); }, 4.0f))
        << "standing in the host's zone with 1000 must hire it; label shows "
        << host.GetPriceText()->GetText();

    std::vector<std::string> countdown;
    for (int left = 300; left >= 0; left -= 30)
        countdown.push_back(std::to_string(left));
    EXPECT_EQ(watch.texts, countdown);
    EXPECT_EQ(Money(), 700);
    EXPECT_EQ(store.GetInt("HostWorkerPrice", -1), 0);
    EXPECT_EQ(world.GetPlatform().HapticsRecorder()->CountOf(Velmor::HapticKind::RigidImpact),
              pulsesBefore + 1);
    Frames(2);
    const std::vector<std::string> events = world.GetPlatform().AnalyticsRecorder()->Names();
    EXPECT_EQ(std::count(events.begin(), events.end(), "buy_butler"), 1);
}

}  // namespace
}  // namespace Bellhop::Testing
