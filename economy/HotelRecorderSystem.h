#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"

namespace Velmor {
class Scene;
}

namespace Bellhop {

class GuestComponent;
struct HotelSample;

// Takes the hotel's sample for HotelRecorder::Current() once per game second
// while the game runs (a paused game stops game time, so it records nothing
// then). It remembers when each queued guest was first seen in the reception
// queue, to the second, for the queue's mean wait.
class HotelRecorderSystem : public Quorvel::GameSystem {
public:
    void OnUpdate() override;

    // The hotel now: money, rooms by state, the reception queue and its mean
    // wait at game time `gameSeconds`. The income and guest counts are left
    // for the recorder to fill.
    HotelSample Measure(const Velmor::Scene& scene, double gameSeconds);

private:
    struct Queued {
        Velmor::Ref<GuestComponent> guest;
        double since = 0.0;
    };
    std::vector<Queued> _queued;
};

}  // namespace Bellhop
