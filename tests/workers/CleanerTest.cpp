/*
 * Drives the hired cleaner through whole passes in a running hotel: a room is trashed, the worker
 * walks to the set's first point, then to its second, and goes back to Free on its way home. The
 * tests follow it by waiting for state changes with time limits, then look at its destination, its
 * sound and the pieces left. Hiring comes before Launch and trashing after it. A set whose last
 * piece is taken is destroyed, so tests that clean a room watch it through a Ref.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cleaning/VacuumCleanerComponent.h"
#include "engine/animation/Animator.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingHaptics.h"
#include "player/OnTriggerListenerComponent.h"
#include "tests/workers/WorkersHotelFixture.h"

namespace Bellhop::Testing {
namespace {

// Every room of the hotel owned, both parts open, nobody at the stick.
class CleanerTest : public WorkersHotelTest {
protected:
    using State = CleanerComponent::State;

    void SetUp() override {
        Prepare(12);
        // Parts are numbered from 0, so this key opens the second one.
        store.SetInt(std::string(Quorvel::kPartKeyPrefix) + "1", 1);
    }
    State Now() { return Cleaner().GetState(); }
    Velmor::NavMeshAgent& Agent() { return *Cleaner().GetComponent<Velmor::NavMeshAgent>(); }
    std::uint64_t Pulses() {
        return world.GetPlatform().HapticsRecorder()->CountOf(Velmor::HapticKind::RigidImpact);
    }
    // Distance on the ground plane; height is left out, so a point above or below the floor still
    // matches.
    static float Flat(const Vector3& a, const Vector3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
    // Leaves one piece of `set`, put where no route comes near.
    void LeaveOnePieceOutOfReach(TrashParentComponent& set) {
        Velmor::Transform& pieces = set.TrashMainObject()->GetTransform();
        // Starts at 1 to spare child 0. With the others gone and that one moved away, a pass
        // through this room takes nothing at all.
        for (int i = 1; i < pieces.ChildCount(); ++i)
            world.GetScene().Destroy(pieces.GetChild(i)->GetGameObject());
        pieces.GetChild(0)->SetPosition(Vector3{0.0f, 0.0f, -24.0f});
    }
    // Runs until the cleaner sets off on its next pass and returns its set.
    TrashParentComponent* NextPass() {
        // Waiting for Free first matters: a cleaner already heading for a first point would
        // otherwise satisfy the second wait at once, and the current pass would be taken for the
        // next. EXPECT is used because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(RunUntil([this] { return Now() == State::Free; }, 30.0f));
        EXPECT_TRUE(RunUntil([this] { return Now() == State::ToFirstPoint; }, 3.0f));
        return Cleaner().CurrentTrashParent();
    }
};

// Launched without Hire, then given a trashed room and five seconds in which a hired cleaner would
// have set off.
TEST_F(CleanerTest, NotHiredItNeverMoves) {
    Launch();
    const Vector3 home = Cleaner().GetTransform().Position();
    TrashRoom("ROOM_1");
    Frames(static_cast<int>(5.0f / kFrame));
    EXPECT_EQ(Now(), State::NotHired);
    EXPECT_LT(Flat(Cleaner().GetTransform().Position(), home), 0.01f);
}

// Adds a room id parameter to the cleaner fixture, so the parameterised pass shares its set-up and
// helpers.
class CleanerRouteTest : public CleanerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CleanerRouteTest, OnePassAlongTheTwoPointsTakesEveryPieceWithoutAPulse) {
    Hire(kCleanerId);
    Launch();
    TrashParentComponent& set = TrashRoom(GetParam());
    Velmor::Ref<TrashParentComponent> ref(&set);
    LivingRoom& room = Room(GetParam());
    // Counted before the pass, so only pulses given during it make a difference.
    const std::uint64_t pulses = Pulses();

    ASSERT_TRUE(RunUntil([this] { return Now() == State::ToFirstPoint; }, 1.2f))
        << "within a second of the room being trashed";
    EXPECT_EQ(Cleaner().CurrentTrashParent(), &set);
    EXPECT_LT(Flat(Agent().Destination(), set.VFXS()[0]->GetTransform().Position()), 0.3f);
    Frames(20);
    EXPECT_GT(Cleaner().GetComponent<Velmor::Animator>()->GetFloat("MoveClean"), 1.0f);
    ASSERT_TRUE(RunUntil([this] { return Now() == State::ToSecondPoint; }, 20.0f));
    EXPECT_LT(Flat(Agent().Destination(), set.VFXS()[1]->GetTransform().Position()), 0.3f);
    ASSERT_TRUE(RunUntil([this] { return Now() == State::Free; }, 10.0f));
    EXPECT_LT(Flat(Agent().Destination(), Cleaner().InitPosition()), 0.3f) << "it walks home";

    // The wait ends when the set is destroyed, and `set` must not be used after that. The message
    // may still read it, because it is evaluated only on failure, when the set is still there.
    ASSERT_TRUE(RunUntil([&] { return !ref; }, 1.0f))
        << PiecesLeft(set) << " pieces were out of the route's reach";
    EXPECT_FALSE(room.GetRoomState()) << "the last piece gone frees the room";
    EXPECT_EQ(Pulses(), pulses) << "the worker's vacuum gives no haptics";
}

// The room id doubles as the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rooms, CleanerRouteTest,
                         ::testing::Values("ROOM_1", "ROOM_3", "ROOM_5", "ROOM_8", "ROOM_9",
                                           "ROOM_12", "ROOM_13"),
                         [](const auto& row) { return std::string(row.param); });

TEST_F(CleanerTest, ItsVacuumHumsOnlyWhileItIsOnAPass) {
    Hire(kCleanerId);
    Launch();
    Velmor::RecordingAudio& audio = *world.GetPlatform().AudioRecorder();
    // Counts the vacuum loops playing at the moment of the call, so it can be asked again at each
    // stage of the pass.
    auto humming = [&audio] {
        int loops = 0;
        for (const auto& [key, sound] : audio.Loops())
            loops += sound.name == "vacuum" ? 1 : 0;
        return loops;
    };
    Frames(5);
    EXPECT_EQ(humming(), 0) << "idle at home";
    TrashRoom("ROOM_1");
    ASSERT_TRUE(RunUntil([this] { return Now() == State::ToFirstPoint; }, 1.2f));
    Frames(2);
    EXPECT_EQ(humming(), 1);
    ASSERT_TRUE(RunUntil([this] { return Now() == State::ToSecondPoint; }, 20.0f));
    EXPECT_EQ(humming(), 1) << "all along the pass";
    ASSERT_TRUE(RunUntil([this] { return Now() == State::Free; }, 10.0f));
    Frames(2);
    EXPECT_EQ(humming(), 0) << "the pass done";
}

TEST_F(CleanerTest, WalksARoomLeftTrashedAgain) {
    Hire(kCleanerId);
    Launch();
    TrashParentComponent& set = TrashRoom("ROOM_1");
    // Only this piece is out of reach, so the first pass does take the others; the single piece
    // left at the end shows it.
    set.TrashMainObject()->GetTransform().GetChild(0)->SetPosition(Vector3{0.0f, 0.0f, -24.0f});
    ASSERT_TRUE(RunUntil([this] { return Now() == State::ToFirstPoint; }, 1.2f));
    EXPECT_EQ(NextPass(), &set) << "the only trashed room is walked again";
    EXPECT_EQ(PiecesLeft(set), 1);
    EXPECT_TRUE(Room("ROOM_1").GetRoomState());
}

TEST_F(CleanerTest, APassThatTookNothingSendsItToTheNextTrashedRoom) {
    Hire(kCleanerId);
    Launch();
    TrashParentComponent& stuck = TrashRoom("ROOM_1");
    // The order sets the expected route: ROOM_1 first, where nothing can be taken, then ROOM_3,
    // which is cleaned, then ROOM_1 again as the only one left.
    LeaveOnePieceOutOfReach(stuck);
    TrashParentComponent& other = TrashRoom("ROOM_3");
    Velmor::Ref<TrashParentComponent> otherRef(&other);

    ASSERT_TRUE(RunUntil([this] { return Now() == State::ToFirstPoint; }, 1.2f));
    EXPECT_EQ(Cleaner().CurrentTrashParent(), &stuck) << "the first trashed room of the scene";
    EXPECT_EQ(NextPass(), &other) << "a pass that took nothing must not keep it in that room";
    // Up to 30 s for the pass through ROOM_3, then one more second for its emptied set to be
    // destroyed.
    ASSERT_TRUE(RunUntil([this] { return Now() == State::Free; }, 30.0f));
    ASSERT_TRUE(RunUntil([&] { return !otherRef; }, 1.0f)) << "cleaned and destroyed";
    EXPECT_FALSE(Room("ROOM_3").GetRoomState());
    EXPECT_EQ(NextPass(), &stuck) << "with no other room trashed it tries the first again";
}

}  // namespace
}  // namespace Bellhop::Testing
