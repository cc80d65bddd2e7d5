#include <gtest/gtest.h>

#include "autopilot/Watchdog.h"
#include "tests/guests/GuestsHotelFixture.h"

namespace Bellhop::Testing {
namespace {

class WatchdogTest : public GuestsHotelTest {
protected:
    // Runs frames with the watchdog looking after each; its first finding.
    std::optional<std::string> Watch(Watchdog& watchdog, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1);
            if (auto stuck = watchdog.After())
                return stuck;
        }
        return std::nullopt;
    }
};

// Guests queued at their places have nowhere to go: however long they wait,
// nobody is stuck. One frozen on its way is named after a minute, with its state.
TEST_F(WatchdogTest, NamesAGuestThatStopsOnItsWayAfterAMinuteOnly) {
    Prepare(2);
    Open();
    Watchdog watchdog(world);
    ASSERT_TRUE(RunUntil([&] { return QueueSettled(); }, 20.0f));
    EXPECT_EQ(Watch(watchdog, 70.0f), std::nullopt) << "a waiting queue is not stuck";

    GuestComponent& guest = *Queue().back();
    Velmor::NavMeshAgent& agent = *guest.NavAgent();
    agent.SetSpeed(0.0f);
    const Vector3 at = guest.GetTransform().Position();
    agent.SetDestination({at.x, at.y, at.z - 6.0f});
    EXPECT_EQ(Watch(watchdog, Watchdog::kStuckSeconds - 2.0f), std::nullopt)
        << "not before a minute";
    std::optional<std::string> stuck = Watch(watchdog, 4.0f);
    ASSERT_TRUE(stuck.has_value()) << "a guest frozen on its way is stuck";
    EXPECT_NE(stuck->find(guest.GetGameObject().Path()), std::string::npos) << *stuck;
    EXPECT_NE(stuck->find("guest: queued"), std::string::npos) << *stuck;
    EXPECT_NE(stuck->find("60 game seconds"), std::string::npos) << *stuck;
}

}  // namespace
}  // namespace Bellhop::Testing
