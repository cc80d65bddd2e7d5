/*
 * Drives a Crowd directly, without a scene: agents are added on a navigation mesh, given
 * destinations and moved by Update in fixed steps. SetDestination only places a request; the path
 * search and the walking happen in later updates, and until the path is found the remaining
 * distance reads infinity. A reading of exactly 0 means there is nothing left to walk, which is
 * true on arrival and also with no destination at all. The mesh is shared by the suite while the
 * crowd is new for each test. Two tests run whole crowds twice and compare every position exactly.
 */
#include "engine/navigation/Crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/engine/navigation/SharedMeshTest.h"

namespace Velmor {
namespace {

// A fixed step, not a measured one, is what lets two runs be compared float for float.
constexpr float kFrame = 1.0f / 60.0f;

// A 30 x 30 floor with three walls to zigzag around, and a separate island.
class CrowdTest : public Testing::SharedMeshTest<CrowdTest> {
protected:
    // Runs once per suite, not once per test, since building the mesh is the costly part. The
    // crossing suite below inherits it.
    static void SetUpTestSuite() {
        NavMeshBuildInput input;
        input.floors.push_back(NavMeshBox::FromMinMax({0, -0.2f, 0}, {30, 0, 30}));
        input.floors.push_back(NavMeshBox::FromMinMax({40, -0.2f, 0}, {50, 0, 10}));
        // The gaps alternate: the walls at x = 8 and x = 22 are open beyond z = 24, the one at x =
        // 15 below z = 6. Going from (3, 3) to (27, 3) therefore means up, down, up and down
        // again.
        input.obstacles.push_back(NavMeshBox::FromMinMax({7.9f, 0, 0}, {8.1f, 3, 24}));
        input.obstacles.push_back(NavMeshBox::FromMinMax({14.9f, 0, 6}, {15.1f, 3, 30}));
        input.obstacles.push_back(NavMeshBox::FromMinMax({21.9f, 0, 0}, {22.1f, 3, 24}));
        BuildMesh(input);
    }

    void SetUp() override {
        // A new crowd for each test, so no agent or destination carries over.
        crowd = std::make_unique<Crowd>(*sMesh, Crowd::Settings{8, 0.0f, {4, 4, 4}});
    }

    // Runs frames until the agent's remaining distance reads 0, at most `seconds`.
    bool WalkUntilArrived(int id, float seconds) {
        // Set a destination first: an agent without one already reads 0 and would count as arrived
        // after a single frame. An agent still waiting for its path reads infinity and so keeps
        // the loop going.
        for (float t = 0; t < seconds; t += kFrame) {
            crowd->Update(kFrame);
            if (crowd->RemainingDistance(id) == 0.0f)
                return true;
        }
        return false;
    }

    std::unique_ptr<Crowd> crowd;
};

TEST_F(CrowdTest, AgentsAreAddedOnTheMeshOrNotAtAll) {
    // The point lies 1 above the floor, and the agent must be put down onto the mesh.
    const int id = crowd->AddAgent({3, 1, 3});
    ASSERT_GE(id, 0);
    EXPECT_NEAR(crowd->Position(id).y, 0.0f, 0.2f);
    EXPECT_EQ(crowd->RemainingDistance(id), 0.0f)
        << "an agent without a destination has nothing ahead";
    EXPECT_FALSE(crowd->HasPath(id));

    EXPECT_EQ(crowd->AddAgent({200, 0, 200}), -1);
    // Starts from the current count, so the first agent is included and the loop fills exactly
    // what is left.
    for (int i = crowd->AgentCount(); i < crowd->Capacity(); ++i)
        EXPECT_GE(crowd->AddAgent({3, 0, 3 + i}), 0);
    EXPECT_EQ(crowd->AddAgent({3, 0, 3}), -1) << "a full crowd took another agent";
    crowd->RemoveAgent(id);
    EXPECT_FALSE(crowd->IsValid(id));
    EXPECT_GE(crowd->AddAgent({3, 0, 3}), 0);
}

TEST_F(CrowdTest, RemainingDistanceIsUnknownUntilThePathIsFound) {
    const int id = crowd->AddAgent({3, 0, 3});
    ASSERT_TRUE(crowd->SetDestination(id, {27, 0, 3}));
    EXPECT_TRUE(crowd->PathPending(id));
    // Infinity, not 0, keeps a caller that tests for 0 from taking an unfinished search for an
    // arrival.
    EXPECT_EQ(crowd->RemainingDistance(id), std::numeric_limits<float>::infinity());

    // However long the search takes, no frame reads 0 before the agent is there.
    for (int frame = 0; frame < 30; ++frame) {
        crowd->Update(kFrame);
        const float remaining = crowd->RemainingDistance(id);
        // Infinity passes this check too, so it holds both during the search and after it. Half a
        // second of walking cannot use up a route this long.
        EXPECT_GT(remaining, 1.0f) << "frame " << frame;
        if (!crowd->PathPending(id)) {
            EXPECT_TRUE(std::isfinite(remaining)) << "frame " << frame;
        }
    }
    EXPECT_TRUE(crowd->HasPath(id));
}

TEST_F(CrowdTest, RemainingDistanceFollowsTheWholeZigzag) {
    const int id = crowd->AddAgent({3, 0, 3});
    const Vector3 goal{27, 0, 3};
    ASSERT_TRUE(crowd->SetDestination(id, goal));
    crowd->Update(kFrame);
    while (crowd->PathPending(id))
        crowd->Update(kFrame);
    // The path turns around three walls, more corners than the crowd steers by.
    const auto expected = sMesh->PathLength(crowd->Position(id), goal);
    ASSERT_TRUE(expected);
    // The straight line is only 24 units. A length above 80 proves that the reference value really
    // goes round the walls.
    EXPECT_GT(*expected, 80.0f);
    EXPECT_NEAR(crowd->RemainingDistance(id), *expected, 0.5f);

    float previous = crowd->RemainingDistance(id);
    for (int frame = 0; frame < 300; ++frame) {
        crowd->Update(kFrame);
        const float remaining = crowd->RemainingDistance(id);
        // The distance is worked out anew as the agent moves, so the small allowance accepts
        // slight rises from one frame to the next.
        EXPECT_LE(remaining, previous + 0.05f) << "frame " << frame;
        previous = remaining;
    }
    // Measured again from where the agent is now, which shows that the error does not build up
    // along the way.
    const auto later = sMesh->PathLength(crowd->Position(id), goal);
    ASSERT_TRUE(later);
    EXPECT_NEAR(crowd->RemainingDistance(id), *later, 0.5f);
}

TEST_F(CrowdTest, ArrivalPlacesTheAgentOnTheDestinationAndReadsZero) {
    const int id = crowd->AddAgent({3, 0, 3});
    ASSERT_TRUE(crowd->SetDestination(id, {6, 0, 12}));
    ASSERT_TRUE(WalkUntilArrived(id, 10.0f)) << "never arrived";
    // Compared exactly, and with the stored destination instead of the requested point, because
    // the request is moved onto the mesh first.
    EXPECT_EQ(crowd->Position(id), crowd->Destination(id));
    EXPECT_EQ(crowd->Velocity(id), Vector3(0.0f));
    // Arrival drops the path but keeps its status, so a caller can still ask afterwards how the
    // walk ended.
    EXPECT_FALSE(crowd->HasPath(id));
    EXPECT_EQ(crowd->PathStatus(id), NavPathStatus::Complete);
    for (int frame = 0; frame < 30; ++frame) {
        crowd->Update(kFrame);
        EXPECT_EQ(crowd->RemainingDistance(id), 0.0f);
        EXPECT_EQ(crowd->Position(id), crowd->Destination(id))
            << "a lone agent drifted after arriving";
    }
}

TEST_F(CrowdTest, StoppingDistanceEndsOnTheDestination) {
    NavAgentParams params;
    params.stoppingDistance = 1.5f;
    const int id = crowd->AddAgent({3, 0, 3}, params);
    ASSERT_TRUE(crowd->SetDestination(id, {3, 0, 12}));
    // Holds the last non-zero reading. The walk starts 9 units away, and the reading must go from
    // above 1.5 straight to 0 with no value in between.
    float lastBeforeArrival = 0.0f;
    bool arrived = false;
    for (int frame = 0; frame < 600 && !arrived; ++frame) {
        crowd->Update(kFrame);
        const float remaining = crowd->RemainingDistance(id);
        arrived = remaining == 0.0f;
        if (!arrived)
            lastBeforeArrival = remaining;
    }
    ASSERT_TRUE(arrived);
    EXPECT_GT(lastBeforeArrival, 1.5f) << "read less than the stopping distance without stopping";
    // Although the walk ends up to 1.5 units early, the agent is placed on the destination itself.
    EXPECT_EQ(crowd->Position(id), crowd->Destination(id));
}

TEST_F(CrowdTest, DestinationWithinStoppingDistanceArrivesOnTheFirstUpdate) {
    NavAgentParams params;
    params.stoppingDistance = 1.0f;
    const int id = crowd->AddAgent({3, 0, 3}, params);
    // The goal is 0.5 away, inside the stopping distance of 1. It still reads infinity until an
    // update has handled the request, and that one update both finds the path and ends it.
    ASSERT_TRUE(crowd->SetDestination(id, {3.5f, 0, 3}));
    EXPECT_EQ(crowd->RemainingDistance(id), std::numeric_limits<float>::infinity());
    crowd->Update(kFrame);
    EXPECT_EQ(crowd->RemainingDistance(id), 0.0f);
    EXPECT_EQ(crowd->Position(id), crowd->Destination(id));
}

TEST_F(CrowdTest, DestinationOffTheMeshIsRefusedAndChangesNothing) {
    const int id = crowd->AddAgent({3, 0, 3});
    ASSERT_TRUE(crowd->SetDestination(id, {6, 0, 12}));
    crowd->Update(kFrame);
    const float before = crowd->RemainingDistance(id);
    EXPECT_FALSE(crowd->SetDestination(id, {200, 0, 200}));
    EXPECT_NEAR(crowd->Destination(id).z, 12.0f, 1e-3f);
    // No update runs between the two readings, so they must be equal to the last bit.
    EXPECT_EQ(crowd->RemainingDistance(id), before);
}

TEST_F(CrowdTest, DestinationInsideAWallIsSnappedBesideIt) {
    const int id = crowd->AddAgent({3, 0, 3});
    // The point is in the middle of the first wall, which spans x = 7.9 to 8.1. The mesh also
    // keeps clear of the wall's faces, so the snapped point lies well beyond 0.1 from the centre.
    ASSERT_TRUE(crowd->SetDestination(id, {8, 0, 10}));
    EXPECT_GE(std::abs(crowd->Destination(id).x - 8.0f), 0.45f);
    EXPECT_TRUE(WalkUntilArrived(id, 10.0f));
}

TEST_F(CrowdTest, UnreachableDestinationWalksToTheClosestPointAndSaysSo) {
    const int id = crowd->AddAgent({27, 0, 5});
    // Accepted although no route exists, because the point itself is on the mesh of the island.
    // Only the path status tells this walk from a full one.
    ASSERT_TRUE(crowd->SetDestination(id, {45, 0, 5}));
    ASSERT_TRUE(WalkUntilArrived(id, 10.0f));
    EXPECT_EQ(crowd->PathStatus(id), NavPathStatus::Partial);
    EXPECT_LT(crowd->Position(id).x, 30.0f) << "crossed the gap between the floors";
    // The floor ends at x = 30 and the mesh a little before it, so the closest point lies between
    // 29 and 30.
    EXPECT_GT(crowd->Position(id).x, 29.0f) << "stopped short of the closest point";
}

TEST_F(CrowdTest, WarpMovesAtOnceAndForgetsTheDestination) {
    const int id = crowd->AddAgent({3, 0, 3});
    ASSERT_TRUE(crowd->SetDestination(id, {27, 0, 3}));
    // Lets the agent get moving, so that the zero velocity after the warp means something.
    for (int frame = 0; frame < 10; ++frame)
        crowd->Update(kFrame);
    ASSERT_TRUE(crowd->Warp(id, {5, 0, 20}));
    EXPECT_NEAR(crowd->Position(id).x, 5.0f, 1e-3f);
    EXPECT_NEAR(crowd->Position(id).z, 20.0f, 1e-3f);
    EXPECT_EQ(crowd->RemainingDistance(id), 0.0f);
    EXPECT_EQ(crowd->Velocity(id), Vector3(0.0f));
    // A destination that survived the warp would pull the agent away in this update.
    crowd->Update(kFrame);
    EXPECT_NEAR(crowd->Position(id).z, 20.0f, 1e-3f);
    EXPECT_FALSE(crowd->Warp(id, {200, 0, 0}));
    EXPECT_NEAR(crowd->Position(id).z, 20.0f, 1e-3f);
}

// Four agents swapping corners of a square, at each avoidance quality: with
// avoidance they steer round each other and all arrive; without it they meet
// in the middle and push against each other there.
class CrowdCrossingTest : public CrowdTest,
                          public ::testing::WithParamInterface<AvoidanceQuality> {};

TEST_P(CrowdCrossingTest, AgentsCrossingEachOtherArriveWithAvoidanceAndRepeatExactly) {
    NavAgentParams params;
    params.avoidance = GetParam();
    const bool avoids = GetParam() != AvoidanceQuality::None;
    // Each call builds its own crowd, so the second run cannot inherit anything from the first.
    // The lambda returns a value, so it can use EXPECT but not ASSERT, which needs a void
    // function.
    auto run =
        [&] {
            Crowd c(*sMesh, Crowd::Settings{8, 0.0f, {4, 4, 4}});
            // Each goal is the corner diagonally opposite its start. All four routes are equally
            // long and cross at (4.5, 27.5), so the agents get there together.
            const Vector3 starts[] = {{2, 0, 26}, {7, 0, 26}, {2, 0, 29}, {7, 0, 29}};
            const Vector3 goals[] = {{7, 0, 29}, {2, 0, 29}, {7, 0, 26}, {2, 0, 26}};
            std::vector<int> ids;
            for (int i = 0; i < 4; ++i) {
                ids.push_back(c.AddAgent(starts[i], params));
                c.SetDestination(ids.back(), goals[i]);
            }
            std::vector<Vector3> trace;
            for (int frame = 0; frame < 600; ++frame) {
                c.Update(kFrame);
                // Positions are recorded in a fixed agent order each frame, which makes two traces
                // comparable entry by entry.
                for (int id : ids)
                    trace.push_back(c.Position(id));
            }
            int arrived = 0;
            for (int i = 0; i < 4; ++i) {
                if (c.RemainingDistance(ids[i]) != 0.0f)
                    continue;
                ++arrived;
                EXPECT_LT(Distance(c.Position(ids[i]), goals[i]), 0.01f)
                    << "agent " << i << " stopped elsewhere";
            }
            if (avoids) {
                EXPECT_EQ(arrived, 4) << "agents that avoid each other should all get through";
            } else {
                EXPECT_LT(arrived, 4)
                    << "without avoidance the crossing agents should have met head-on";
            }
            return trace;
        };
    EXPECT_EQ(run(), run()) << "the same crowd run twice moved differently";
}

INSTANTIATE_TEST_SUITE_P(
    Qualities, CrowdCrossingTest,
    ::testing::Values(AvoidanceQuality::None, AvoidanceQuality::Low, AvoidanceQuality::Medium,
                      AvoidanceQuality::High),
    [](const ::testing::TestParamInfo<AvoidanceQuality>& row) {
        // The enum value is used as an index, so the name table must list the values in order from
        // 0. The test name is taken from the entry.
        return EnumNames<AvoidanceQuality>::Get()[static_cast<int>(row.param)].first;
    });

// A queue of standing agents, walkers passing beside it and one walking through
// it, others arriving and standing: leaving out of an update the standing agents
// nothing can reach must not change where anyone goes, pushed standers included.
TEST_F(CrowdTest, StandingAgentsLeftOutOfUpdatesMoveExactlyAsWalkedOnes) {
    const auto run = [&](bool park, int* parkedMost) {
        Crowd::Settings settings{32, 0.0f, {4, 4, 4}};
        // The only difference between the two runs.
        settings.parkStill = park;
        Crowd c(*sMesh, settings);
        std::vector<int> ids;
        // Eight agents stand along x = 3, at z = 2, 3.1 and so on up to 9.7.
        for (int i = 0; i < 8; ++i)
            ids.push_back(c.AddAgent({3, 0, 2 + 1.1f * static_cast<float>(i)}));
        // Without avoidance this walker does not steer round the queue. Its line at z = 6 meets x
        // = 3 between the standers at 5.3 and 6.4, so it has to push them.
        NavAgentParams pushing;
        pushing.avoidance = AvoidanceQuality::None;
        const int through = c.AddAgent({0.5f, 0, 6.0f}, pushing);
        c.SetDestination(through, {6, 0, 6.0f});
        // Passes 2 units to the side of the queue along its whole length.
        const int beside = c.AddAgent({5, 0, 1});
        c.SetDestination(beside, {5, 0, 14});
        // Joins behind the queue at z = 11.9, so there is also an agent that walks first and
        // stands later.
        const int comer = c.AddAgent({1, 0, 20});
        c.SetDestination(comer, {3, 0, 2 + 1.1f * 9});
        ids.insert(ids.end(), {through, beside, comer});
        std::vector<Vector3> trace;
        for (int frame = 0; frame < 900; ++frame) {
            // A second pass through the queue, long after the start, makes standing agents that
            // were left out take part again.
            if (frame == 400)
                c.SetDestination(through, {0.5f, 0, 3.0f});
            c.Update(kFrame);
            *parkedMost = std::max(*parkedMost, c.ParkedCount());
            for (const int id : ids)
                trace.push_back(c.Position(id));
        }
        float pushed = 0.0f;
        // The queue was added first, so the first eight ids belong to it. Each stander is measured
        // against its starting place.
        for (int i = 0; i < 8; ++i) {
            pushed = std::max(
                pushed, Distance(c.Position(ids[i]), {3, 0, 2 + 1.1f * static_cast<float>(i)}));
        }
        // Guards the test itself: if nobody were pushed, equal traces would say little about
        // pushed standers.
        EXPECT_GT(pushed, 0.1f) << "the walker through the queue should have pushed it aside";
        return trace;
    };
    int parked = 0, none = 0;
    const std::vector<Vector3> walked = run(false, &none);
    EXPECT_EQ(run(true, &parked), walked);
    // With the setting off no agent may ever be left out, otherwise the reference run would not be
    // one.
    EXPECT_EQ(none, 0);
    // The highest count over all frames, so at some moment at least 8 of the 11 agents were left
    // out together.
    EXPECT_GE(parked, 8) << "a quiet queue should be left out of the update";
}

TEST_F(CrowdTest, ZeroTimeStepChangesNothing) {
    const int id = crowd->AddAgent({3, 0, 3});
    const Vector3 start = crowd->Position(id);
    ASSERT_TRUE(crowd->SetDestination(id, {6, 0, 12}));
    crowd->Update(0.0f);
    // A step of zero does not advance the path search either.
    EXPECT_TRUE(crowd->PathPending(id));
    EXPECT_EQ(crowd->Position(id), start);
}

}  // namespace
}  // namespace Velmor
