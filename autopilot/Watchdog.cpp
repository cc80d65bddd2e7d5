/*
 * Keeps one record per agent with the place, state and time of its last sign of progress. Each
 * call to After drops records of vanished agents, then compares every agent found with its record
 * and restarts the clock on progress. The first agent whose clock has run for kStuckSeconds ends
 * the call with a description. The state text serves both as the thing compared and as part of
 * that message.
 */
#include "autopilot/Watchdog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "economy/LivingRoom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "guests/GuestComponent.h"
#include "workers/IWorker.h"

namespace Bellhop {
namespace {

// What a guest's flags say about where it is.
std::string GuestState(const GuestComponent& guest) {
    std::string state;
    auto flag = [&state](bool on, const char* name) {
        if (on)
            state += state.empty() ? name : std::string(", ") + name;
    };
    flag(guest.IsCollected(), "carried");
    flag(guest.IsInactive(), "settled or leaving");
    flag(guest.HasBeenCollected(), "has been collected");
    flag(guest.RoomTrashed(), "room trashed");
    flag(guest.StayAtkitchen(), "at the kitchen");
    flag(guest.WasFeed(), "fed");
    flag(guest.NeedRest(), "needs rest");
    flag(guest.CollectedByHost(), "with the host");
    if (const LivingRoom* room = guest.CurrentRoom())
        state += ", stayed in " + room->ID();
    return state.empty() ? "queued" : state;
}

std::string StateOf(const Velmor::NavMeshAgent& agent) {
    // Guests are tried first. Workers are recognised through the IWorker interface, so the
    // components are searched with a cast. A worker's text holds only its ID, so no change of
    // activity shows in it.
    if (const auto* guest = agent.GetGameObject().GetComponent<GuestComponent>())
        return "guest: " + GuestState(*guest);
    for (const auto& component : agent.GetGameObject().Components()) {
        if (const auto* worker = dynamic_cast<const IWorker*>(component.get()))
            return "worker " + worker->GetID();
    }
    return "agent";
}

bool HasSomewhereToGo(const Velmor::NavMeshAgent& agent) {
    return agent.IsActiveAndEnabled() && agent.RemainingDistance() > Watchdog::kArrivedMetres;
}

}  // namespace

std::optional<std::string> Watchdog::After() {
    const double now = _world.GetTime().GameTime();
    // Done before the search, so no record without an agent is compared or kept.
    std::erase_if(_watched, [](const Watched& w) { return !w.agent; });
    for (Velmor::NavMeshAgent* agent : _world.GetScene().FindAll<Velmor::NavMeshAgent>()) {
        auto it = std::find_if(_watched.begin(), _watched.end(),
                               [agent](const Watched& w) { return w.agent.Get() == agent; });
        const Velmor::Vector3 at = agent->GetTransform().Position();
        std::string state = StateOf(*agent);
        if (it == _watched.end()) {
            _watched.push_back(
                {Velmor::Ref<Velmor::NavMeshAgent>(agent), at, std::move(state), now});
            continue;
        }
        // The anchor moves only when the clock restarts, so slow walking adds up: steps of 0.1 m
        // pass 0.25 m on the third. Swaying within that distance does not count as progress.
        if (!HasSomewhereToGo(*agent) || state != it->state ||
            std::hypot(at.x - it->at.x, at.z - it->at.z) >= kMovedMetres) {
            it->at = at;
            it->state = std::move(state);
            it->since = now;
            continue;
        }
        if (now - it->since >= kStuckSeconds) {
            const Velmor::Vector3 to = agent->Destination();
            char where[160];
            std::snprintf(where, sizeof where,
                          " has not moved from (%.1f, %.1f) for %.0f game seconds on its way to "
                          "(%.1f, %.1f), %.1f m left",
                          at.x, at.z, now - it->since, to.x, to.z, agent->RemainingDistance());
            // The record is left as it is, so a further call reports the same agent again while it
            // stays stuck. Path and state have no fixed length and are joined outside the buffer.
            return agent->GetGameObject().Path() + where + " (" + it->state + ")";
        }
    }
    return std::nullopt;
}

}  // namespace Bellhop
