#pragma once

#include <optional>
#include <string>
#include <vector>

#include "autopilot/PathFollower.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Velmor {
class Component;
class GameObject;
class World;
}  // namespace Velmor

namespace Bellhop {

class PlayerComponent;

// A player of its own. Before each frame it looks at the scene as a player
// sees it (the tutorial pointer's target, which rooms are free, occupied,
// trashed or for sale and at what price, the money, the guests in the queue
// and at the kitchen, the buy zones) and moves the stick, and does nothing
// else: no gameplay call that changes state, no store write. It follows the
// pointer while the tutorial runs, then grows the hotel: carries guests to
// free rooms, fetches the cleaner and vacuums trashed rooms, feeds hungry
// guests, buys rooms, the kitchen and the restroom and hires the workers. It
// walks the walkable mesh's paths and steps aside when blocked. It uses no
// random source of the game, so a seeded run with it repeats exactly.
// The World must outlive it. Main thread only.
class Autopilot {
public:
    // Errands are chosen again this often (seconds of game time); the stick
    // is steered every frame.
    static constexpr double kDecideSeconds = 0.25;
    // At a trigger this long without the effect it was walked into for (a dish
    // not ready, the storeroom entered already), it steps out to come again.
    static constexpr double kStepOutAfterSeconds = 1.0;
    static constexpr double kStepOutSeconds = 1.0;
    // An errand blocked this often is dropped for kDropSeconds.
    static constexpr int kMaxSidesteps = 10;
    static constexpr double kDropSeconds = 5.0;

    explicit Autopilot(Velmor::World& world);

    // Reads the scene and sets the joystick for the coming frame. Call it
    // before each World::Frame while the autopilot holds the stick.
    void Tick();
    // Lets go of the stick.
    void Release();

    // What it is doing, e.g. "vacuum ROOM_3", for logs and messages.
    std::string Doing() const;

private:
    enum class Kind {
        None,
        Pile,
        Pointer,
        Settle,
        Collect,
        Storeroom,
        Vacuum,
        Buy,
        Dish,
        Feed,
        Hire,
        Wait
    };
    struct Errand {
        Kind kind = Kind::None;
        Velmor::Ref<Velmor::GameObject> target;
        Velmor::Vector3 goal{0.0f};
        float reach = 0.3f;
        // Walked into a trigger for its effect: step out and back when it did not come.
        bool stepOut = false;
        std::string label;
    };

    void Decide(PlayerComponent& avatar);
    Errand Choose(PlayerComponent& avatar);
    // Standing in a worker's buy zone: one whose remaining price `money`
    // covers, or the one being paid while the money flows.
    std::optional<Errand> Hire(int money, double now);
    bool Dropped(const Velmor::GameObject* target) const;
    void Steer(const Velmor::Vector3& at, const Velmor::Vector3& toward);

    Velmor::World& _world;
    PathFollower _path;
    Errand _errand;
    double _nextDecision = 0.0;
    double _arrivedAt = -1.0;
    double _stepOutUntil = -1.0;
    struct DroppedTarget {
        Velmor::Ref<Velmor::GameObject> target;
        double until = 0.0;
    };
    std::vector<DroppedTarget> _dropped;
    // The scene's workers (components implementing IWorker), looked up again
    // every kWorkerLookupSeconds: finding an interface walks every component.
    static constexpr double kWorkerLookupSeconds = 5.0;
    std::vector<Velmor::Ref<Velmor::Component>> _workers;
    double _workersFoundAt = -1.0;
    // A hire whose remaining price has not dropped for this long has stopped.
    static constexpr double kHireStallSeconds = 3.0;
    int _hireLeft = -1;
    // Carrying guests with no free room, it waits this long before taking the
    // cleaner (which drops them).
    static constexpr double kRoomWaitSeconds = 20.0;
    double _waitingForRoomSince = -1.0;
    double _hireProgressAt = 0.0;
};

}  // namespace Bellhop
