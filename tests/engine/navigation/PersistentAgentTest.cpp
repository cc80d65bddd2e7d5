/*
 * Carries a NavMeshAgent from scene to scene and checks its position, its destination and whether
 * it stands on a mesh. Floors are NavMeshSurface objects of the loaded scene, so a test creates
 * them first and then calls SceneLoaded. DontDestroyOnLoad has to be called before ResetScene for
 * the agent to stay.
 */
#include <gtest/gtest.h>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationModule.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {
namespace {

// An agent kept across scene loads walks on whichever scene's floor is loaded.
class PersistentAgentTest : public CoreTest {
protected:
    PersistentAgentTest() { navigation = &world.AddModule<NavigationModule>(); }
    // The streamed text is evaluated only when the expectation fails, so front() isn't called on
    // an empty list.
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    // A 30 x 30 floor with its top at y = 0, in the loaded scene.
    void Floor(const char* name) {
        GameObject& go = scene().CreateObject(name);
        go.GetTransform().SetPosition({15, 0, 15});
        // Centred on (15, 15) with size 30, the surface covers 0 to 30 in x and z. A centre of
        // -0.1 and a thickness of 0.2 put it between y = -0.2 and 0.
        auto& surface = go.AddComponent<NavMeshSurface>();
        surface.SetSize({30, 0.2f, 30});
        surface.SetCenter({0, -0.1f, 0});
    }
    NavMeshAgent& Agent(const char* name, const Vector3& at) {
        GameObject& go = scene().CreateObject(name);
        go.GetTransform().SetPosition(at);
        return go.AddComponent<NavMeshAgent>();
    }
    bool WalkUntilArrived(NavMeshAgent& agent, float seconds) {
        // Counts 1/60 s per frame, so 30 seconds allow about 1800 frames. Arrival is an exact
        // comparison and relies on RemainingDistance becoming 0, not just small.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            if (agent.RemainingDistance() == 0.0f)
                return true;
        }
        return false;
    }

    NavigationModule* navigation = nullptr;
};

TEST_F(PersistentAgentTest, AKeptAgentKeepsWalkingToItsDestinationOnTheNextScenesFloor) {
    Floor("Hall");
    NavMeshAgent& agent = Agent("Butler", {5, 0, 5});
    // Not marked as kept, so the count after ResetScene shows that ordinary agents leave with
    // their scene.
    Agent("Guest", {10, 0, 10});
    world.SceneLoaded();
    world.DontDestroyOnLoad(agent.GetGameObject());
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({25, 0, 25}));
    // Stops the agent partway along a walk of about 28 units, so it still has somewhere to go when
    // the scene changes.
    Frames(30);
    const Vector3 before = agent.GetTransform().Position();

    world.ResetScene("Lobby");
    EXPECT_EQ(navigation->AgentCount(), 1) << "only the kept agent stays";
    Floor("Lobby");
    world.SceneLoaded();
    ASSERT_NE(navigation->Mesh(), nullptr) << navigation->LastBuild().message;
    EXPECT_NEAR(Distance(agent.GetTransform().Position(), before), 0.0f, 0.2f)
        << "the agent rejoined where it stood";

    ASSERT_TRUE(WalkUntilArrived(agent, 30.0f)) << "the destination was lost with the old scene";
    EXPECT_NEAR(agent.Destination().x, 25.0f, 1e-3f);
    EXPECT_NEAR(agent.Destination().z, 25.0f, 1e-3f);
}

TEST_F(PersistentAgentTest, WithNoFloorInTheNextSceneTheKeptAgentWaitsOffTheMesh) {
    Floor("Hall");
    NavMeshAgent& agent = Agent("Butler", {5, 0, 5});
    world.SceneLoaded();
    world.DontDestroyOnLoad(agent.GetGameObject());
    Frames(1);
    ASSERT_TRUE(agent.IsOnNavMesh());
    const Vector3 stood = agent.GetTransform().Position();

    world.ResetScene("Menu");
    world.SceneLoaded();
    Frames(2);
    EXPECT_EQ(navigation->Mesh(), nullptr) << "the old floor went with its scene";
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.GetTransform().Position(), stood);

    world.ResetScene("Hotel");
    Floor("Hall");
    world.SceneLoaded();
    // No frame runs after SceneLoaded, so the agent has to be back on the mesh by the time that
    // call returns.
    EXPECT_TRUE(agent.IsOnNavMesh());
}

}  // namespace
}  // namespace Velmor::Testing
