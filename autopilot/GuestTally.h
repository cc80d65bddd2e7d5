#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace Velmor {
class World;
}

namespace Bellhop {

class GuestComponent;

// Counts what the guests of a run did, by watching them once per frame:
// spawned (seen for the first time), settled (into a room), fed (at the
// kitchen), rested (seated in the restroom), paid (came within the
// reception's reach after its stay) and destroyed (gone from the scene).
// Read-only.
class GuestTally {
public:
    struct Counts {
        int spawned = 0;
        int settled = 0;
        int fed = 0;
        int rested = 0;
        int paid = 0;
        int destroyed = 0;
    };

    explicit GuestTally(Velmor::World& world) : _world(world) {}

    void After();
    const Counts& Totals() const { return _counts; }

private:
    struct Seen {
        Velmor::Ref<GuestComponent> guest;
        bool settled = false;
        bool fed = false;
        bool rested = false;
        bool paid = false;
    };

    Velmor::World& _world;
    std::vector<Seen> _seen;
    Counts _counts;
};

}  // namespace Bellhop
