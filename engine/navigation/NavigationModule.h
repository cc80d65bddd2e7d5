#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/Crowd.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace Velmor {

class NavMesh;
class NavMeshAgent;
class NavMeshVolume;
class NavMeshSurface;

// The world's navigation: builds the walkable mesh from the scene's enabled
// NavMeshSurface and NavMeshObstacle boxes when the scene has loaded, and moves
// the NavMeshAgents over it in each frame's navigation step (after Update):
//   1. rebuilds the mesh if a box changed since the last step (agents keep
//      their places and destinations);
//   2. puts on the mesh the agents that were enabled, or whose transforms were
//      moved from outside, since the last step;
//   3. advances the crowd by the frame's game time (nothing moves while the
//      time scale is 0);
//   4. writes each agent's position (and heading) into its transform, in the
//      order the agents were enabled.
// A scene without surfaces has no mesh and its agents stay off it; a scene
// whose surfaces yield nothing walkable logs the builder's message once.
// Add it to the World before loading scenes. Main thread only.
class NavigationModule final : public WorldModule {
public:
    struct Settings {
        // Agents; the crowd grows past it on demand. The library walks every
        // slot each update, so a crowd far larger than the scene's costs time.
        int initialCapacity = 64;
        Vector3 searchHalfExtents{4.0f, 4.0f, 4.0f};
    };

    NavigationModule();
    explicit NavigationModule(const Settings& settings);
    ~NavigationModule() override;
    NavigationModule(const NavigationModule&) = delete;
    NavigationModule& operator=(const NavigationModule&) = delete;

    void OnSceneLoaded(Scene& scene) override;
    // Lets go of the scene's agents and boxes. Agents kept across the load
    // (another scene) stay and keep their destinations; they walk again on
    // the mesh built from the boxes that remain and the next scene's.
    void OnSceneUnloading(Scene& scene) override;
    void AfterUpdate(float deltaSeconds) override;

    // Builds the mesh now from the enabled boxes; false when there is none
    // (LastBuild says why).
    bool Rebuild();
    // The current mesh, or nullptr.
    const NavMesh* Mesh() const { return _mesh.get(); }
    const NavMeshBuildResult& LastBuild() const { return _lastBuild; }
    int AgentCount() const { return static_cast<int>(_agents.size()); }

private:
    friend class NavMeshAgent;
    friend class NavMeshVolume;

    void Attach(NavMeshVolume& volume);
    void Detach(NavMeshVolume& volume);
    void VolumeChanged() { _dirty = true; }
    void Attach(NavMeshAgent& agent);
    void Detach(NavMeshAgent& agent);
    void ParamsChanged(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const Vector3& target);
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    Crowd* GetCrowd() { return _crowd.get(); }

    // Puts an agent on the mesh at its transform; false when there is no walkable point near.
    bool Join(NavMeshAgent& agent);
    void WriteTransform(NavMeshAgent& agent, float deltaSeconds);
    // Replaces the crowd (a new mesh or more room), carrying the agents over.
    void RecreateCrowd(int capacity);
    bool VolumesMoved();
    void Forget();

    Settings _settings;
    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<Crowd> _crowd;
    NavMeshBuildResult _lastBuild;
    std::vector<NavMeshVolume*> _volumes;  // in the order they were enabled
    std::vector<unsigned long long> _volumeVersions;
    std::vector<NavMeshAgent*> _agents;  // in the order they were enabled
    bool _dirty = false;
    bool _reportedFailure = false;
};

}  // namespace Velmor
