#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Velmor {
class NavMeshAgent;
class World;
}  // namespace Velmor

namespace Bellhop {

// Watches every walking agent of the scene (guests and workers): one that has
// somewhere to go (its agent on, with path left ahead or still being searched)
// yet has neither moved nor changed state for kStuckSeconds of game time is
// stuck, and the run fails naming it, where it stands, where it goes and its
// state. Read-only; call After() once per frame.
class Watchdog {
public:
    static constexpr double kStuckSeconds = 60.0;
    // Less than this from where it was last seen moving counts as not moving.
    static constexpr float kMovedMetres = 0.25f;
    // A path this short is an arrival: the game's own arrival checks take
    // 0 < d < 1.1 as there (a queued guest may stop that far short of its
    // place behind the guest in front).
    static constexpr float kArrivedMetres = 1.1f;

    explicit Watchdog(Velmor::World& world) : _world(world) {}

    // The first stuck agent found after this frame, described; nullopt while none is.
    std::optional<std::string> After();

private:
    struct Watched {
        Velmor::Ref<Velmor::NavMeshAgent> agent;
        Velmor::Vector3 at{0.0f};
        std::string state;
        double since = 0.0;
    };

    Velmor::World& _world;
    std::vector<Watched> _watched;
};

}  // namespace Bellhop
