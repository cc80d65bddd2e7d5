/*
 * Keeps one walkable mesh and one crowd in step with the enabled boxes and agents, and copies
 * crowd positions into transforms. A box change marks the mesh dirty; Rebuild then gathers the
 * boxes, builds a mesh and replaces the crowd, while agents carry their destinations across as
 * pending ones. An agent's _crowdId is its slot in the current crowd, or -1 while it has none, so
 * it must be cleared whenever the crowd is replaced. _writtenPosition holds the last transform
 * position the module accounted for, which is how AfterUpdate notices moves made by others.
 */
#include "engine/navigation/NavigationModule.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"

namespace Velmor {
namespace {

// Below this speed an agent keeps its heading instead of turning to noise.
constexpr float kMinTurnSpeed = 0.05f;

Vector3 Up(float offset) {
    return {0.0f, offset, 0.0f};
}

// Compares the six values a surface can author; BuildSettings leaves the others at their defaults,
// so those cannot differ.
bool SameSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight &&
           a.agentMaxClimb == b.agentMaxClimb && a.agentMaxSlope == b.agentMaxSlope &&
           a.cellSize == b.cellSize && a.cellHeight == b.cellHeight;
}

}  // namespace

NavigationModule::NavigationModule() : NavigationModule(Settings{}) {}

NavigationModule::NavigationModule(const Settings& settings) : _settings(settings) {
    // Rebuild sizes the crowd by doubling this value, and doubling 0 would loop forever once there
    // is an agent.
    _settings.initialCapacity = std::max(1, _settings.initialCapacity);
}

NavigationModule::~NavigationModule() {
    Forget();
}

void NavigationModule::OnSceneLoaded(Scene& scene) {
    // Components enabled before this module was added never reported in.
    for (NavMeshVolume* volume : scene.FindAll<NavMeshVolume>()) {
        if (!volume->_module && volume->IsActiveAndEnabled())
            Attach(*volume);
    }
    for (NavMeshAgent* agent : scene.FindAll<NavMeshAgent>()) {
        if (!agent->_module && agent->IsActiveAndEnabled())
            Attach(*agent);
    }
    if (_dirty)
        Rebuild();
}

void NavigationModule::OnSceneUnloading(Scene& scene) {
    auto inScene = [&scene](const Component* c) { return &c->GetScene() == &scene; };
    // When everything attached belongs to the leaving scene, or nothing is attached, all state is
    // dropped at once and no rebuild stays pending.
    if (std::all_of(_agents.begin(), _agents.end(), inScene) &&
        std::all_of(_volumes.begin(), _volumes.end(), inScene)) {
        Forget();
        return;
    }
    // Agents and volumes kept across the load stay; the mesh is rebuilt from
    // what remains once the next scene has reported in (or in the next step).
    const std::vector<NavMeshAgent*> agents = _agents;
    // Walks a copy because Detach erases from _agents.
    for (NavMeshAgent* agent : agents) {
        if (inScene(agent))
            Detach(*agent);
    }
    const std::vector<NavMeshVolume*> volumes = _volumes;
    for (NavMeshVolume* volume : volumes) {
        if (inScene(volume))
            Detach(*volume);
    }
}

void NavigationModule::Forget() {
    for (NavMeshAgent* agent : _agents) {
        agent->_module = nullptr;
        agent->_crowdId = -1;
        agent->_hasPendingDestination = false;
    }
    // Cleared so that a volume outliving this module does not call Detach on it from OnDisable or
    // its destructor.
    for (NavMeshVolume* volume : _volumes)
        volume->_module = nullptr;
    _agents.clear();
    _volumes.clear();
    _volumeVersions.clear();
    // The crowd was built on the mesh, so it goes first, as in Rebuild.
    _crowd.reset();
    _mesh.reset();
    _lastBuild = {};
    _dirty = false;
    _reportedFailure = false;
}

void NavigationModule::Attach(NavMeshVolume& volume) {
    if (volume._module == this)
        return;
    volume._module = this;
    _volumes.push_back(&volume);
    // _volumeVersions runs parallel to _volumes: the same index means the same box, so both lists
    // must grow and shrink together.
    _volumeVersions.push_back(volume.GetTransform().Version());
    _dirty = true;
}

void NavigationModule::Detach(NavMeshVolume& volume) {
    const auto it = std::find(_volumes.begin(), _volumes.end(), &volume);
    if (it != _volumes.end()) {
        // The index is worked out from the iterator before the erase from _volumes makes that
        // iterator invalid.
        _volumeVersions.erase(_volumeVersions.begin() + (it - _volumes.begin()));
        _volumes.erase(it);
        _dirty = true;
    }
    volume._module = nullptr;
}

// Compares transform version numbers instead of boxes, and stores each new one so that a single
// change is reported once.
bool NavigationModule::VolumesMoved() {
    bool moved = false;
    for (std::size_t i = 0; i < _volumes.size(); ++i) {
        const unsigned long long version = _volumes[i]->GetTransform().Version();
        if (version != _volumeVersions[i]) {
            _volumeVersions[i] = version;
            moved = true;
        }
    }
    return moved;
}

bool NavigationModule::Rebuild() {
    // Cleared before the outcome is known: a failed build is not tried again each frame, but waits
    // until a box changes or Rebuild is called.
    _dirty = false;
    for (std::size_t i = 0; i < _volumes.size(); ++i)
        _volumeVersions[i] = _volumes[i]->GetTransform().Version();

    NavMeshBuildInput input;
    const NavMeshSurface* first = nullptr;
    bool mixedSettings = false;
    // Volumes come in the order they were enabled, which decides whose settings win. Whatever is
    // not a NavMeshSurface is cut out as an obstacle.
    for (NavMeshVolume* volume : _volumes) {
        if (auto* surface = dynamic_cast<NavMeshSurface*>(volume)) {
            if (!first) {
                first = surface;
            } else if (!SameSettings(first->BuildSettings(), surface->BuildSettings())) {
                mixedSettings = true;
            }
            input.floors.push_back(surface->WorldBox());
        } else {
            input.obstacles.push_back(volume->WorldBox());
        }
    }
    if (mixedSettings) {
        Log::Warning("navigation: surfaces disagree on agent or grid values; '" +
                     first->GetGameObject().Path() + "' sets them for the whole mesh");
    }

    NavMeshBuildResult result = first
                                    ? NavMeshBuilder::Build(input, first->BuildSettings())
                                    : NavMeshBuildResult{nullptr, NavMeshBuildError::NoFloor,
                                                         "the scene has no enabled NavMeshSurface"};
    // A failure is logged once and then stays quiet until a build succeeds. Having no surface at
    // all is not logged; it shows only in LastBuild.
    if (!result && first && !_reportedFailure) {
        Log::Error("navigation: no walkable mesh for scene '" + first->GetScene().Name() +
                   "': " + result.message);
        _reportedFailure = true;
    }
    if (result)
        _reportedFailure = false;

    struct Carried {
        bool moving = false;
        Vector3 destination{0.0f};
    };
    // Destinations are saved by index into _agents before the old crowd goes. A crowd agent counts
    // as moving while its remaining distance is not 0; one still waiting for a mesh passes on its
    // pending destination.
    std::vector<Carried> carried(_agents.size());
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent& agent = *_agents[i];
        Carried& c = carried[i];
        if (agent._crowdId >= 0) {
            c.moving = _crowd->RemainingDistance(agent._crowdId) != 0.0f;
            c.destination = _crowd->Destination(agent._crowdId);
        } else if (agent._hasPendingDestination) {
            c.moving = true;
            c.destination = agent._pendingDestination;
        }
        agent._crowdId = -1;
    }
    _crowd.reset();
    // The mesh is taken out of the result first, so _lastBuild keeps just the error and the
    // message.
    _mesh = std::move(result.navMesh);
    _lastBuild = std::move(result);

    for (std::size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent& agent = *_agents[i];
        agent._hasPendingDestination = carried[i].moving;
        agent._pendingDestination = carried[i].destination;
        // RecreateCrowd skips agents with this flag set, so clearing it gives each agent a fresh
        // try on the new mesh.
        agent._joinFailed = false;
    }
    // Without a mesh the agents keep their pending destinations and no crowd slot until a later
    // build succeeds.
    if (!_mesh)
        return false;

    int capacity = _settings.initialCapacity;
    // Starting at 64, 150 agents give 128, then 256.
    while (capacity < static_cast<int>(_agents.size()))
        capacity *= 2;
    // Agents join at their transforms, which hold where they stood on the old mesh.
    RecreateCrowd(capacity);
    return true;
}

// Agents still in the old crowd are first parked: destination made pending, position written to
// the transform, slot cleared. The second loop then joins them to the new crowd from that state.
// When Rebuild calls this, the slots are already cleared and the first loop has nothing to do.
// Needs a current _mesh.
void NavigationModule::RecreateCrowd(int capacity) {
    std::vector<NavMeshAgent*> walking;
    std::vector<Vector3> destinations;
    for (NavMeshAgent* agent : _agents) {
        if (agent->_crowdId < 0)
            continue;
        if (_crowd->RemainingDistance(agent->_crowdId) != 0.0f) {
            agent->_hasPendingDestination = true;
            agent->_pendingDestination = _crowd->Destination(agent->_crowdId);
        }
        agent->GetTransform().SetPosition(_crowd->Position(agent->_crowdId) +
                                          Up(agent->_baseOffset));
        agent->_crowdId = -1;
    }
    Crowd::Settings settings;
    settings.capacity = capacity;
    settings.maxAgentRadius = _mesh->Settings().agentRadius;
    settings.searchHalfExtents = _settings.searchHalfExtents;
    _crowd.reset();
    _crowd = std::make_unique<Crowd>(*_mesh, settings);
    for (NavMeshAgent* agent : _agents) {
        if (agent->_crowdId < 0 && !agent->_joinFailed)
            Join(*agent);
    }
}

void NavigationModule::Attach(NavMeshAgent& agent) {
    if (agent._module == this)
        return;
    agent._module = this;
    agent._crowdId = -1;
    agent._hasPendingDestination = false;
    agent._joinFailed = false;
    // Listed before Join, because Join may replace the crowd, and RecreateCrowd joins only the
    // agents it finds in _agents. With no crowd yet, the agent waits here for the next successful
    // Rebuild.
    _agents.push_back(&agent);
    if (_crowd)
        Join(agent);
}

void NavigationModule::Detach(NavMeshAgent& agent) {
    if (agent._module != this)
        return;
    if (agent._crowdId >= 0 && _crowd)
        _crowd->RemoveAgent(agent._crowdId);
    agent._crowdId = -1;
    agent._module = nullptr;
    agent._hasPendingDestination = false;
    const auto it = std::find(_agents.begin(), _agents.end(), &agent);
    if (it != _agents.end())
        _agents.erase(it);
}

bool NavigationModule::Join(NavMeshAgent& agent) {
    Transform& transform = agent.GetTransform();
    const Vector3 feet = transform.Position() - Up(agent._baseOffset);
    int id = _crowd->AddAgent(feet, agent.Params());
    // A failed add means either a full crowd or no walkable point near. Only a full crowd is worth
    // growing, for example from 64 to 128 slots.
    if (id < 0 && _crowd->AgentCount() == _crowd->Capacity()) {
        RecreateCrowd(_crowd->Capacity() * 2);
        if (agent._crowdId >= 0)
            return true;  // joined while the crowd was rebuilt
        // Reached when RecreateCrowd passed over this agent because of an earlier _joinFailed, or
        // could not place it either.
        id = _crowd->AddAgent(feet, agent.Params());
    }
    if (id < 0) {
        if (!agent._joinFailed) {
            Log::Warning("NavMeshAgent on '" + agent.GetGameObject().Path() +
                         "' is not near the walkable mesh; it stays put until moved onto it");
        }
        agent._joinFailed = true;
        // Recording the position makes AfterUpdate leave the agent alone until its transform
        // changes, instead of searching the mesh again each frame. _joinFailed likewise limits the
        // warning to the first failure in a row.
        agent._writtenPosition = transform.Position();
        return false;
    }
    agent._joinFailed = false;
    agent._crowdId = id;
    if (agent._hasPendingDestination) {
        agent._hasPendingDestination = false;
        _crowd->SetDestination(id, agent._pendingDestination);
    }
    WriteTransform(agent, 0.0f);
    return true;
}

// An agent outside the crowd needs nothing here, since Join reads its current Params.
void NavigationModule::ParamsChanged(NavMeshAgent& agent) {
    if (agent._crowdId >= 0)
        _crowd->SetParams(agent._crowdId, agent.Params());
}

// An agent in the crowd passes the target on. Before any mesh exists the target is stored and
// counts as accepted, to be handed over by Join; once there is a crowd, an agent that is not in it
// gets false.
bool NavigationModule::SetDestination(NavMeshAgent& agent, const Vector3& target) {
    if (agent._crowdId >= 0)
        return _crowd->SetDestination(agent._crowdId, target);
    if (_crowd)
        return false;  // off the mesh that exists
    agent._hasPendingDestination = true;
    agent._pendingDestination = target;
    return true;
}

bool NavigationModule::Warp(NavMeshAgent& agent, const Vector3& position) {
    if (agent._crowdId >= 0) {
        if (!_crowd->Warp(agent._crowdId, position - Up(agent._baseOffset)))
            return false;
        WriteTransform(agent, 0.0f);
        return true;
    }
    // Checked before the transform is touched, so a target away from the mesh leaves the object
    // where it was. With no mesh, any position is accepted.
    if (_crowd &&
        !_mesh->NearestPoint(position - Up(agent._baseOffset), _settings.searchHalfExtents))
        return false;
    agent._hasPendingDestination = false;
    agent.GetTransform().SetPosition(position);
    agent._writtenPosition = agent.GetTransform().Position();
    if (_crowd)
        return Join(agent);
    return true;
}

void NavigationModule::WriteTransform(NavMeshAgent& agent, float deltaSeconds) {
    Transform& transform = agent.GetTransform();
    const Vector3 position = _crowd->Position(agent._crowdId) + Up(agent._baseOffset);
    if (position != agent._writtenPosition)
        transform.SetPosition(position);
    if (agent._updateRotation && deltaSeconds > 0.0f) {
        const Vector3 velocity = _crowd->Velocity(agent._crowdId);
        // Vertical speed is dropped so that walking up a slope does not tilt the object.
        const Vector3 heading{velocity.x, 0.0f, velocity.z};
        if (SqrMagnitude(heading) > kMinTurnSpeed * kMinTurnSpeed) {
            const Quaternion current = transform.Rotation();
            const Quaternion wanted = LookRotation(heading);
            const float angle = Angle(current, wanted);
            // The turn is limited to one step per frame. With an angular speed of 120 and 0.1
            // seconds the step is 12; an angle of 48 is then turned by a quarter, while an angle
            // of 10 goes straight to the wanted heading.
            const float step = agent._angularSpeed * deltaSeconds;
            if (angle > 0.0f)
                transform.SetRotation(step >= angle ? wanted
                                                    : Slerp(current, wanted, step / angle));
        }
    }
    // Read back from the transform because AfterUpdate compares exactly; rounding in the setter
    // would otherwise look like a move from outside.
    agent._writtenPosition = transform.Position();
}

void NavigationModule::AfterUpdate(float deltaSeconds) {
    // VolumesMoved is skipped when _dirty is already set, and nothing is lost, since Rebuild
    // records all the versions itself.
    if (_dirty || VolumesMoved())
        Rebuild();
    if (!_crowd)
        return;

    for (std::size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent& agent = *_agents[i];
        const Vector3 now = agent.GetTransform().Position();
        if (now == agent._writtenPosition)
            continue;
        if (agent._crowdId < 0) {
            Join(agent);
            continue;
        }
        // Moved from outside: go there, and keep walking where it was going.
        const bool walking = _crowd->RemainingDistance(agent._crowdId) != 0.0f;
        // Read before Warp so that it can be set again afterwards.
        const Vector3 destination = _crowd->Destination(agent._crowdId);
        if (_crowd->Warp(agent._crowdId, now - Up(agent._baseOffset)) && walking) {
            _crowd->SetDestination(agent._crowdId, destination);
        }
        WriteTransform(agent, 0.0f);
    }

    _crowd->Update(deltaSeconds);
    // Written as a negation so that NaN also stops here, as zero does, before transforms are
    // written.
    if (!(deltaSeconds > 0.0f))
        return;
    for (NavMeshAgent* agent : _agents) {
        if (agent->_crowdId >= 0)
            WriteTransform(*agent, deltaSeconds);
    }
}

}  // namespace Velmor
