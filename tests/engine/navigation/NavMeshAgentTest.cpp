/*
 * Tests the agent component as gameplay code uses it, inside a running world with a scene,
 * transforms and frames. The fixture adds the navigation module, creates floor and wall boxes, and
 * reports the scene as loaded, which builds the mesh; tests then add agents, give orders and step
 * the world with Frames. A probe component beside each agent records what it reads during Update,
 * so timing within a frame can be checked as well. The rest covers what the component adds to
 * walking: writing the transform, being disabled and carried, and coping with a mesh that is late,
 * rebuilt or impossible.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationModule.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/engine/storage/LogCapture.h"

namespace Velmor::Testing {
namespace {

// The reading of an agent that cannot tell its distance: its path is pending, it is disabled, or
// there is no mesh.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Sets a destination from its own Update when told to and records what the
// agent reads in every Update, as gameplay code sees it.
class DestinationProbe : public Component {
public:
    // One entry per Update. Taking an order empties it, so entry 0 belongs to the frame of the
    // order.
    std::vector<float> readings;
    // Cleared when the order is taken, so each order is given once.
    bool hasOrder = false;
    Vector3 order{0.0f};

    void Update() override {
        // Looked up on every call because the probe is added to its object before the agent
        // exists.
        auto* agent = GetComponent<NavMeshAgent>();
        if (hasOrder) {
            hasOrder = false;
            readings.clear();
            agent->SetDestination(order);
        }
        // Read after the order in the same Update, the earliest moment at which a wrong 0 could
        // mislead gameplay code.
        readings.push_back(agent->RemainingDistance());
    }
};

// A 30 x 30 hall with a wall from z = 0 to 20 at x = 15, and a separate 10 x 10
// island at x in [40, 50].
class NavMeshAgentTest : public CoreTest {
protected:
    NavMeshAgentTest() {
        // The module comes first and SceneLoaded last, because the mesh is built from the boxes
        // that exist at that moment.
        navigation = &world.AddModule<NavigationModule>();
        Surface("Hall", {15, 0, 15}, {30, 0.2f, 30});
        Surface("Island", {45, 0, 5}, {10, 0.2f, 10});
        wall = &Obstacle("Wall", {15, 1.5f, 10}, {0.2f, 3, 20});
        world.SceneLoaded();
    }

    NavMeshSurface& Surface(const char* name, const Vector3& top, const Vector3& size) {
        GameObject& go = scene().CreateObject(name);
        go.GetTransform().SetPosition(top);
        auto& surface = go.AddComponent<NavMeshSurface>();
        surface.SetSize(size);
        // Moves the box down by half its height so that the object's position is the middle of the
        // walking surface. With a height of 0.2 the centre is at -0.1 and the top at 0.
        surface.SetCenter({0, -size.y / 2, 0});
        return surface;
    }
    NavMeshObstacle& Obstacle(const char* name, const Vector3& centre, const Vector3& size) {
        GameObject& go = scene().CreateObject(name);
        // Unlike a surface, an obstacle is placed by its centre: the wall at y = 1.5 with height 3
        // reaches from 0 to 3.
        go.GetTransform().SetPosition(centre);
        auto& obstacle = go.AddComponent<NavMeshObstacle>();
        obstacle.SetSize(size);
        return obstacle;
    }
    NavMeshAgent& Agent(const Vector3& at, const char* name = "Guest") {
        GameObject& go = scene().CreateObject(name);
        // The position is set before the agent is added, so that the agent starts out from there.
        go.GetTransform().SetPosition(at);
        go.AddComponent<DestinationProbe>();
        return go.AddComponent<NavMeshAgent>();
    }
    // Works for agents made by Agent(), which gives each one a probe.
    static DestinationProbe& Probe(NavMeshAgent& agent) {
        return *agent.GetComponent<DestinationProbe>();
    }

    // Frames until the agent reads 0, at most `seconds`; false when it never does.
    bool WalkUntilArrived(NavMeshAgent& agent, float seconds) {
        // Counts 1/60 s for each frame, so a limit of 10 s gives up after about 600 frames. As an
        // agent without a destination reads 0, an order must come first.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            if (agent.RemainingDistance() == 0.0f)
                return true;
        }
        return false;
    }

    NavigationModule* navigation = nullptr;
    NavMeshObstacle* wall = nullptr;
};

TEST_F(NavMeshAgentTest, SceneLoadBuildsTheMeshFromItsBoxes) {
    ASSERT_NE(navigation->Mesh(), nullptr) << navigation->LastBuild().message;
    // The wall and an agent radius around it are not walkable.
    const auto beside = navigation->Mesh()->NearestPoint({15, 0, 10});
    ASSERT_TRUE(beside);
    // The query point is the middle of the wall, whose own face is only 0.1 away.
    EXPECT_GE(std::abs(beside->x - 15.0f), 0.45f);
    EXPECT_TRUE(navigation->Mesh()->NearestPoint({45, 0, 5}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavMeshAgentTest, FrameAfterSetDestinationNeverReadsZero) {
    NavMeshAgent& agent = Agent({5, 0, 5});
    Frames(1);
    DestinationProbe& probe = Probe(agent);
    // Only stored here. The probe passes it on in its next Update, as gameplay code would.
    probe.hasOrder = true;
    probe.order = {25, 0, 5};  // around the wall
    Frames(1);
    ASSERT_EQ(probe.readings.size(), 1u);
    EXPECT_EQ(probe.readings[0], kInfinity) << "read in the frame of SetDestination";
    Frames(1);
    ASSERT_EQ(probe.readings.size(), 2u);
    // The straight line is 20 units and the way round the wall's end about 37. A search still
    // running reads infinity, which passes here, so the upper bound below applies only once the
    // path is known.
    EXPECT_GT(probe.readings[1], 20.0f) << "the frame after SetDestination";
    if (!agent.PathPending()) {
        EXPECT_LT(probe.readings[1], 60.0f);
    }
}

TEST_F(NavMeshAgentTest, ArrivalStandsOnTheDestinationAndReadsExactlyZero) {
    NavMeshAgent& agent = Agent({5, 0, 5});
    agent.SetStoppingDistance(0.5f);
    Frames(1);
    // The height of 0.5 is deliberate: the destination must end up on the floor.
    ASSERT_TRUE(agent.SetDestination({25, 0.5f, 5}));
    ASSERT_TRUE(WalkUntilArrived(agent, 30.0f)) << "never arrived";
    const Vector3 destination = agent.Destination();
    EXPECT_NEAR(destination.x, 25.0f, 1e-3f);
    EXPECT_NEAR(destination.y, 0.0f, 0.01f) << "the destination was not snapped onto the floor";
    EXPECT_EQ(agent.GetTransform().Position(), destination);
    EXPECT_EQ(agent.Velocity(), Vector3(0.0f));
    // Every reading before arrival was a real distance beyond the stopping distance.
    for (float r : Probe(agent).readings) {
        // The probe has been recording since before the order, when the agent had no destination
        // and read 0, so zeros are left out.
        if (r != 0.0f) {
            EXPECT_GT(r, 0.5f);
        }
    }
    Frames(10);
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.GetTransform().Position(), destination);
}

TEST_F(NavMeshAgentTest, WalkingAgentWritesItsTransformAndTurnsToItsHeading) {
    NavMeshAgent& agent = Agent({5, 0, 25});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({5, 0, 5}));  // straight toward -z
    // Long enough to reach full speed and finish turning, and short enough that the agent is still
    // walking.
    Frames(60);
    const Transform& t = agent.GetTransform();
    EXPECT_LT(t.Position().z, 24.0f);
    EXPECT_NEAR(t.Position().x, 5.0f, 0.05f);
    EXPECT_NEAR(Magnitude(agent.Velocity()), agent.Speed(), 0.1f);
    // The distance between two unit vectors, so 0.05 allows about 3 degrees.
    EXPECT_LT(Distance(t.Forward(), {0, 0, -1}), 0.05f) << "the agent does not face where it walks";
}

TEST_F(NavMeshAgentTest, OffMeshDestinationIsRefusedAndChangesNothing) {
    NavMeshAgent& agent = Agent({5, 0, 5});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({5, 0, 25}));
    Frames(5);
    // No frame runs between this reading and the next, so the refused call must leave it exactly
    // equal.
    const float before = agent.RemainingDistance();
    EXPECT_FALSE(agent.SetDestination({100, 0, 100}));
    EXPECT_EQ(agent.RemainingDistance(), before);
    EXPECT_NEAR(agent.Destination().z, 25.0f, 1e-3f);
    EXPECT_TRUE(WalkUntilArrived(agent, 10.0f));
}

TEST_F(NavMeshAgentTest, UnreachableDestinationEndsAtTheClosestPointAsPartial) {
    NavMeshAgent& agent = Agent({25, 0, 5});
    Frames(1);
    // The island is on the mesh, so the order is accepted even though it cannot be reached.
    ASSERT_TRUE(agent.SetDestination({45, 0, 5}));  // on the island
    ASSERT_TRUE(WalkUntilArrived(agent, 10.0f));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
    const Vector3 at = agent.GetTransform().Position();
    EXPECT_GT(at.x, 29.0f);
    EXPECT_LT(at.x, 30.0f) << "the agent left the hall";
}

TEST_F(NavMeshAgentTest, ReEnablingAfterBeingCarriedStartsWhereTheTransformIs) {
    NavMeshAgent& agent = Agent({5, 0, 5});
    GameObject& carrier = scene().CreateObject("Carrier");
    carrier.GetTransform().SetPosition({5, 1, 5});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({5, 0, 25}));
    Frames(10);

    agent.SetEnabled(false);
    EXPECT_FALSE(agent.IsOnNavMesh());
    // A disabled agent reads infinity and not 0, so it is never taken for one that has arrived.
    EXPECT_EQ(agent.RemainingDistance(), kInfinity);
    EXPECT_EQ(agent.Velocity(), Vector3(0.0f));
    Transform& t = agent.GetTransform();
    // The local position is set right after, so keeping the world position would be pointless. The
    // agent now rides 1 above the carrier.
    t.SetParent(&carrier.GetTransform(), false);
    t.SetLocalPosition({0, 1, 0});
    for (int i = 0; i < 30; ++i) {
        carrier.GetTransform().Translate({0.5f, 0, 0});
        Frames(1);
        // The local height would change if the agent still wrote its transform or put itself onto
        // the floor.
        EXPECT_NEAR(t.LocalPosition().y, 1.0f, 1e-6f) << "a disabled agent moved its transform";
    }
    // 30 moves of 0.5 add 15 to the starting x of 5.
    EXPECT_NEAR(t.Position().x, 20.0f, 1e-3f);

    t.SetParent(nullptr, true);
    // Set down half a unit above the floor, on the far side of the wall from where it was
    // disabled.
    t.SetPosition({22, 0.5f, 25});
    // The agent takes its place from the transform at once: the checks below run before any
    // further frame.
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(t.Position().x, 22.0f, 1e-3f);
    EXPECT_NEAR(t.Position().z, 25.0f, 1e-3f);
    EXPECT_NEAR(t.Position().y, 0.0f, 0.01f) << "not put onto the floor";
    EXPECT_EQ(agent.RemainingDistance(), 0.0f) << "the old destination survived being carried";
    ASSERT_TRUE(agent.SetDestination({28, 0, 25}));
    ASSERT_TRUE(WalkUntilArrived(agent, 5.0f));
    EXPECT_NEAR(t.Position().x, 28.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, DisabledAgentCannotTakeADestination) {
    NavMeshAgent& agent = Agent({5, 0, 5});
    Frames(1);
    agent.SetEnabled(false);
    // Must exist before the call, so that the warning is caught.
    LogCapture capture;
    EXPECT_FALSE(agent.SetDestination({5, 0, 10}));
    EXPECT_FALSE(capture.AtLeast(spdlog::level::warn).empty()) << "misuse went unreported";
}

TEST_F(NavMeshAgentTest, WarpMovesTheTransformAndForgetsTheDestination) {
    NavMeshAgent& agent = Agent({5, 0, 5});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({5, 0, 25}));
    Frames(5);
    ASSERT_TRUE(agent.Warp({25, 0, 25}));
    EXPECT_NEAR(agent.GetTransform().Position().x, 25.0f, 1e-3f);
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    // Further frames would show an agent that still walks to the old destination or writes its old
    // position back.
    Frames(5);
    EXPECT_NEAR(agent.GetTransform().Position().x, 25.0f, 1e-3f);
    EXPECT_FALSE(agent.Warp({100, 0, 100}));
    EXPECT_NEAR(agent.GetTransform().Position().x, 25.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, MovingAnEnabledAgentsTransformKeepsItsDestination) {
    NavMeshAgent& agent = Agent({5, 0, 5});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({25, 0, 25}));
    Frames(5);
    agent.GetTransform().SetPosition({24, 0, 24});
    Frames(1);
    // Not an exact match, because in the same frame the agent already walks on from its new place.
    EXPECT_LT(Distance(agent.GetTransform().Position(), {24, 0, 24}), 0.2f);
    // Only 1.4 units are left from (24, 24). From the old place it would be about 28, too far for
    // the time given.
    EXPECT_TRUE(WalkUntilArrived(agent, 3.0f)) << "the destination was lost";
}

TEST_F(NavMeshAgentTest, AgentsPatrolBetweenPointsAndRepeatExactly) {
    auto run = [&] {
        // Discards the scene the fixture built, so the floor and wall are made anew and both runs
        // start alike. The fixture's wall pointer must not be used after this.
        world.ResetScene("Patrol");
        Surface("Hall", {15, 0, 15}, {30, 0.2f, 30});
        Obstacle("Wall", {15, 1.5f, 10}, {0.2f, 3, 20});
        world.SceneLoaded();
        const Vector3 a{5, 0, 5};
        const Vector3 b{25, 0, 5};
        std::vector<NavMeshAgent*> agents;
        std::vector<int> trips(4, 0);
        for (int i = 0; i < 4; ++i) {
            // Even agents start near a and odd ones near b, each shifted along z by its index so
            // that no two overlap.
            agents.push_back(&Agent(i % 2 ? b + Vector3(0, 0, i) : a + Vector3(0, 0, i)));
            agents.back()->SetSpeed(5.0f);
        }
        Frames(1);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(agents[i]->SetDestination(i % 2 ? a : b));
        std::vector<Vector3> trace;
        // 2400 frames, or 40 s at 60 frames a second.
        for (int frame = 0; frame < 60 * 40; ++frame) {
            Frames(1);
            for (int i = 0; i < 4; ++i) {
                NavMeshAgent& agent = *agents[i];
                if (agent.RemainingDistance() != 0.0f)
                    continue;
                ++trips[i];
                EXPECT_EQ(agent.GetTransform().Position(), agent.Destination());
                EXPECT_TRUE(agent.SetDestination(trips[i] % 2 == (i % 2) ? a : b));
            }
            for (NavMeshAgent* agent : agents)
                trace.push_back(agent->GetTransform().Position());
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_GE(trips[i], 3) << "agent " << i << " got stuck";
        return trace;
    };
    // The first trace is stored before the second run resets the scene and its agents.
    const auto first = run();
    EXPECT_EQ(first, run()) << "the same patrol ran differently";
}

TEST_F(NavMeshAgentTest, DisablingAnObstacleRebuildsTheMesh) {
    NavMeshAgent& agent = Agent({10, 0, 5});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({20, 0, 5}));
    Frames(2);
    // The way round the wall's end is about 33 units, while the straight line is 10. The two
    // limits of 25 and 11 tell the routes apart.
    EXPECT_GT(agent.RemainingDistance(), 25.0f);
    wall->SetEnabled(false);
    // The mesh is not rebuilt inside SetEnabled as far as this test relies on it; frames are run
    // first, and the agent must be on the new mesh afterwards.
    Frames(2);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_LT(agent.RemainingDistance(), 11.0f) << "the path still goes around the removed wall";
    EXPECT_TRUE(WalkUntilArrived(agent, 5.0f));
}

TEST_F(NavMeshAgentTest, StoppedTimeMovesNoAgent) {
    NavMeshAgent& agent = Agent({5, 0, 5});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({5, 0, 25}));
    // Gets the agent moving first, so that standing still afterwards is due to the stopped time.
    Frames(10);
    world.GetTime().SetTimeScale(0.0f);
    const Vector3 before = agent.GetTransform().Position();
    Frames(30);
    EXPECT_EQ(agent.GetTransform().Position(), before);
    world.GetTime().SetTimeScale(1.0f);
    // No new order is given, so the old destination must have survived the pause.
    EXPECT_TRUE(WalkUntilArrived(agent, 10.0f));
}

TEST_F(NavMeshAgentTest, AgentEnabledBeforeTheMeshExistsJoinsWhenItIsBuilt) {
    world.ResetScene("Late");
    NavMeshAgent& agent = Agent({5, 0.5f, 5});
    // Accepted without a mesh and kept for later, unlike the order to a disabled agent, which is
    // refused.
    EXPECT_TRUE(agent.SetDestination({5, 0, 10}));
    EXPECT_TRUE(agent.PathPending());
    EXPECT_EQ(agent.RemainingDistance(), kInfinity);
    // SceneLoaded is not called here: running frames is enough for the new surface to be built and
    // the waiting agent to join.
    Surface("Hall", {15, 0, 15}, {30, 0.2f, 30});
    ASSERT_TRUE(WalkUntilArrived(agent, 5.0f));
    EXPECT_NEAR(agent.GetTransform().Position().z, 10.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, SceneWithNothingWalkableSaysWhy) {
    LogCapture capture;
    world.ResetScene("Broken");
    // A top of 0.5 by 0.5 leaves no room to walk once the agent's clearance is taken off its
    // edges.
    Surface("Stool", {5, 0, 5}, {0.5f, 0.2f, 0.5f});
    NavMeshAgent& agent = Agent({5, 0, 5});
    world.SceneLoaded();
    // Several frames, so that a failure reported again on each one would show up in the count
    // below.
    Frames(3);
    EXPECT_EQ(navigation->Mesh(), nullptr);
    EXPECT_EQ(navigation->LastBuild().error, NavMeshBuildError::NoWalkableArea);
    const auto logged = capture.AtLeast(spdlog::level::err);
    // Must stop the test on a mismatch, because the next check reads the first entry.
    ASSERT_EQ(logged.size(), 1u) << "the failure should be reported once";
    EXPECT_NE(logged[0].text.find("Broken"), std::string::npos) << logged[0].text;
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.RemainingDistance(), kInfinity);
}

// Needs no world or scene, as the registry is reached through its own instance. The names are
// checked as strings because they are looked up as strings, so renaming a field fails here.
TEST(NavigationTypes, AreRegisteredWithTheirAuthoredFields) {
    struct Expected {
        const char* type;
        std::vector<const char*> fields;
    };
    const Expected expected[] = {
        {"NavMeshSurface",
         {"center", "size", "agentRadius", "agentHeight", "agentMaxClimb", "agentMaxSlope",
          "cellSize", "cellHeight"}},
        {"NavMeshObstacle", {"center", "size"}},
        {"NavMeshAgent",
         {"speed", "acceleration", "angularSpeed", "stoppingDistance", "radius", "height",
          "baseOffset", "avoidanceQuality", "updateRotation"}},
    };
    for (const Expected& e : expected) {
        const TypeInfo* info = TypeRegistry::Instance().Find(e.type);
        ASSERT_NE(info, nullptr) << e.type << " is not registered";
        EXPECT_TRUE(info->create) << e.type;
        // Each listed field must exist. Fields beyond the list are accepted, so a new one has to
        // be added above to be covered.
        for (const char* field : e.fields)
            EXPECT_NE(info->FindField(field), nullptr) << e.type << "." << field;
    }
}

}  // namespace
}  // namespace Velmor::Testing
