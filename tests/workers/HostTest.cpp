/*
 * Checks the host's errand: once hired it picks a guest and a free room, walks to the guest,
 * collects it and delivers it to the room. Further tests break that path at one point each: the
 * avatar takes the guest, the guest is destroyed, or the only room is taken. The host acts on
 * periodic searches and real walking, so the tests wait for a condition with a time limit instead
 * of expecting it on a fixed frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "tests/workers/WorkersHotelFixture.h"

namespace Bellhop::Testing {
namespace {

// Works out the expected guest and room from the scene itself, so the host's choice is compared
// with a separate result.
class HostTest : public WorkersHotelTest {
protected:
    // The free room the host picks: the last of the scene's order.
    LivingRoom* LastFreeRoom() {
        // A true room state means taken. Each free room overwrites the one before, so the last in
        // scene order remains; the result is null when no room is free.
        LivingRoom* last = nullptr;
        for (LivingRoom* room : world.GetScene().FindAll<LivingRoom>()) {
            if (!room->GetRoomState())
                last = room;
        }
        return last;
    }
    // The eligible guest with the largest ZPosition.
    GuestComponent* Head() {
        // Null when there is no guest who is still to be collected for the first time. On equal
        // positions the strict comparison keeps the guest found first.
        GuestComponent* head = nullptr;
        for (GuestComponent* g : Guests()) {
            if (g->HasBeenCollected())
                continue;
            if (!head || g->ZPosition() > head->ZPosition())
                head = g;
        }
        return head;
    }
    bool SetOff() { return Host().GetState() == HostComponent::State::ToGuest; }
    bool Carrying() { return Host().CollectedGuestsCount() == 1; }
};

TEST_F(HostTest, NotHiredItNeverMoves) {
    Prepare(2);
    Open();
    const Vector3 home = Host().GetTransform().Position();
    // Several times the 2 s within which a search comes round, so a host that ignored its missing
    // hire would have set off by then.
    Frames(static_cast<int>(12.0f / kFrame));
    EXPECT_EQ(Host().GetState(), HostComponent::State::NotHired);
    EXPECT_LT(Velmor::Magnitude(Host().GetTransform().Position() - home), 0.01f);
    EXPECT_EQ(Host().CurrentGuest(), nullptr);
}

TEST_F(HostTest, TakesTheQueuesHeadToTheLastFreeRoom) {
    Prepare(2);  // ROOM_1 … ROOM_3 free, three guests queued
    Open();
    ASSERT_TRUE(RunUntil([this] { return QueueSettled(); }, 10.0f));
    Hire(kHostId);  // its next search, within 2 s, finds it hired
    ASSERT_TRUE(RunUntil([this] { return SetOff(); }, 2.5f));
    // Room and head have to be read before the pick-up, because a collected guest no longer counts
    // in Head().
    LivingRoom* room = LastFreeRoom();
    GuestComponent* guest = Host().CurrentGuest();
    EXPECT_EQ(guest, Head()) << "the guest with the largest ZPosition";
    EXPECT_EQ(Host().CurrentRoom(), room) << "the last free room of the scene's order";
    const int spawnsBefore = spawnSignals;

    ASSERT_TRUE(RunUntil([this] { return Carrying(); }, 15.0f));
    EXPECT_EQ(Host().GetState(), HostComponent::State::ToRoom);
    // Leaves the host some frames to get walking before the animator's speeds are read.
    Frames(20);
    Velmor::Animator& animator = *Host().GetComponent<Velmor::Animator>();
    EXPECT_GT(animator.GetFloat("MoveCatch"), 1.0f) << "walking with the guest";
    EXPECT_EQ(animator.GetFloat("Move"), 0.0f);
    EXPECT_TRUE(guest->CollectedByHost()) << "the avatar can no longer take it";
    EXPECT_FALSE(guest->CollectedByPlayer());
    EXPECT_EQ(spawnSignals, spawnsBefore + 1) << "a first pick-up asks for a replacement";
    const std::vector<GuestComponent*> queue = Queue();
    EXPECT_EQ(std::find(queue.begin(), queue.end(), guest), queue.end()) << "it left the queue";

    // The reference shows whether the guest still exists after the walk; the raw pointer is used
    // again only once that is checked.
    Velmor::Ref<GuestComponent> ref(guest);
    ASSERT_TRUE(RunUntil([&] { return !Carrying(); }, 20.0f));
    ASSERT_TRUE(ref);
    EXPECT_EQ(guest->CurrentRoom(), room);
    EXPECT_TRUE(room->GetRoomState());
    EXPECT_EQ(room->CurrentGuest(), guest);
    EXPECT_NE(Host().GetState(), HostComponent::State::ToRoom);
}

TEST_F(HostTest, DropsTheErrandWhenTheAvatarTookTheGuest) {
    Prepare(2);
    Open();
    ASSERT_TRUE(RunUntil([this] { return QueueSettled(); }, 10.0f));
    Hire(kHostId);  // its next search, within 2 s, finds it hired
    ASSERT_TRUE(RunUntil([this] { return SetOff(); }, 2.5f));
    GuestComponent* target = Host().CurrentGuest();
    // The host is still on its way here, so the guest is taken from under a running errand.
    Touch(*target);
    ASSERT_TRUE(target->CollectedByPlayer()) << "the avatar got there first";

    // Whether it arrives first (and drops the errand) or a search switches it
    // first, the host never takes the avatar's guest and goes on with another.
    ASSERT_TRUE(RunUntil([&] { return Carrying(); }, 20.0f));
    EXPECT_NE(Host().CurrentGuest(), target);
    EXPECT_FALSE(target->CollectedByHost());
    EXPECT_EQ(Carried(), 1) << "the avatar still carries its guest";
}

TEST_F(HostTest, DropsTheErrandWhenTheGuestIsGoneBeforeItArrives) {
    Prepare(2);
    Open();
    ASSERT_TRUE(RunUntil([this] { return QueueSettled(); }, 10.0f));
    Hire(kHostId);  // its next search, within 2 s, finds it hired
    ASSERT_TRUE(RunUntil([this] { return SetOff(); }, 2.5f));
    auto* agent = Host().GetComponent<Velmor::NavMeshAgent>();
    // Lets the host come close first, so that the guest vanishes near the end of the walk and not
    // before the errand is well under way.
    ASSERT_TRUE(RunUntil([&] { return agent->RemainingDistance() < 1.6f; }, 15.0f));
    GuestComponent* target = Host().CurrentGuest();
    // The target pointer must not be used after this, which is why the checks below ask only the
    // host.
    world.GetScene().Destroy(target->GetGameObject());
    Frames(1);
    // Two outcomes are accepted: the host has given up walking to a guest, or it is walking to one
    // that exists. Only a walk to nobody fails.
    ASSERT_TRUE(RunUntil(
        [this] {
            return Host().GetState() != HostComponent::State::ToGuest || Host().CurrentGuest();
        },
        2.0f));
    Frames(20);
    EXPECT_EQ(Host().CollectedGuestsCount(), 0) << "nothing was picked up where the guest stood";
    EXPECT_NE(Host().GetState(), HostComponent::State::ToRoom);
}

TEST_F(HostTest, WaitsWithTheGuestUntilARoomFreesUp) {
    // With a single room the host has no other to turn to once that one is taken.
    Prepare(0);  // ROOM_1 alone
    Hire(kHostId);
    Open();
    LivingRoom& room = Room(Quorvel::kFirstRoomId);
    ASSERT_TRUE(RunUntil([this] { return Carrying(); }, 20.0f));
    GuestComponent* guest = Host().CurrentGuest();
    room.SetRoomState(true);  // taken while the host walks there

    ASSERT_TRUE(
        RunUntil([this] { return Host().GetState() == HostComponent::State::RoomSearch; }, 20.0f));
    // A waiting host looks for a room about every second, so five seconds cover several searches
    // that must all come up empty.
    Frames(static_cast<int>(5.0f / kFrame));
    EXPECT_EQ(Host().GetState(), HostComponent::State::RoomSearch);
    EXPECT_TRUE(Carrying()) << "it keeps the guest while it waits";
    EXPECT_EQ(guest->CurrentRoom(), nullptr);

    room.SetRoomState(false);
    ASSERT_TRUE(RunUntil([this] { return !Carrying(); }, 15.0f))
        << "a freed room is taken within a second and walked to";
    EXPECT_EQ(guest->CurrentRoom(), &room);
    EXPECT_EQ(room.CurrentGuest(), guest);
}

}  // namespace
}  // namespace Bellhop::Testing
