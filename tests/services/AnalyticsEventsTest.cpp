/*
 * Checks the analytics names that game progress maps to, and how they reach the platform. The
 * tutorial and room tests call the name functions directly and need no world. The sending test
 * uses the fixture's world: it sends names while frames run, keeps its own list alongside, and
 * then compares that list with what the platform's recorder holds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/MemoryAnalyticsSink.h"
#include "engine/platform/Platform.h"
#include "services/AnalyticsEvents.h"
#include "tests/engine/core/CoreFixture.h"

namespace Bellhop::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counter 1 yields two names and counter 5 none, so from 6 on the number in the name trails the
// counter by one: 6 gives step5, 8 gives step7.
TEST(AnalyticsEventsTest, TutorialNamesFollowTheCounterWithTheGapAtFive) {
    EXPECT_THAT(AnalyticsEvents::ForTutorialStep(0), IsEmpty());
    EXPECT_THAT(AnalyticsEvents::ForTutorialStep(1),
                ElementsAre("tutorial_started", "tutorial_step1_hall_open"));
    EXPECT_THAT(AnalyticsEvents::ForTutorialStep(2), ElementsAre("tutorial_step2_room_open"));
    EXPECT_THAT(AnalyticsEvents::ForTutorialStep(3), ElementsAre("tutorial_step3_guest_collect"));
    EXPECT_THAT(AnalyticsEvents::ForTutorialStep(4), ElementsAre("tutorial_step4_guest_settle"));
    EXPECT_THAT(AnalyticsEvents::ForTutorialStep(5), IsEmpty());
    EXPECT_THAT(AnalyticsEvents::ForTutorialStep(6), ElementsAre("tutorial_step5_take_cleaner"));
    EXPECT_THAT(AnalyticsEvents::ForTutorialStep(7), ElementsAre("tutorial_step6_clean_room"));
    EXPECT_THAT(AnalyticsEvents::ForTutorialStep(8), ElementsAre("tutorial_step7_turnoff_cleaner"));
    EXPECT_THAT(AnalyticsEvents::ForTutorialStep(9), IsEmpty());
}

TEST(AnalyticsEventsTest, RoomPurchasesNameTheCountAndOpenZonesAtThreeAndSeven) {
    EXPECT_EQ(AnalyticsEvents::UnlockRoom(3), "unlock_room_3");
    EXPECT_EQ(AnalyticsEvents::UnlockRoom(12), "unlock_room_12");
    EXPECT_EQ(AnalyticsEvents::ZoneForRoomsOpened(2), std::nullopt);
    EXPECT_EQ(AnalyticsEvents::ZoneForRoomsOpened(3), "unlock_zone_2");
    EXPECT_EQ(AnalyticsEvents::ZoneForRoomsOpened(7), "unlock_zone_3");
    // 8 is past 7 and still names no zone: the count has to match exactly, so later purchases do
    // not report the zone again.
    EXPECT_EQ(AnalyticsEvents::ZoneForRoomsOpened(8), std::nullopt);
}

class AnalyticsSendTest : public Velmor::Testing::CoreTest {};

// Many events in one frame and across frames arrive complete and in order.
TEST_F(AnalyticsSendTest, SendGoesThroughTheWorldsClientInOrderUnderLoad) {
    std::vector<std::string> expected;
    for (int frame = 0; frame < 20; ++frame) {
        for (int room = 1; room <= 50; ++room) {
            // The numbers run on across frames, from 1 up to 19 * 50 + 50 = 1000, so no name
            // repeats and a lost, doubled or swapped event shows in the comparison.
            const std::string name = AnalyticsEvents::UnlockRoom(frame * 50 + room);
            AnalyticsEvents::Send(name);
            expected.push_back(name);
        }
        Frames(1);
    }
    // No frame runs after this one, so the recorder must have it by the time Send returns.
    AnalyticsEvents::Send(AnalyticsEvents::kBuyCleaner);
    expected.emplace_back("buy_cleaner");

    const auto* recorder = world.GetPlatform().AnalyticsRecorder();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->Names(), expected);
    // Sequence numbers start at 1 and rise by one without a gap.
    std::uint64_t sequence = 0;
    for (const auto& event : recorder->Events())
        EXPECT_EQ(event.sequence, ++sequence);
}

}  // namespace
}  // namespace Bellhop::Testing
