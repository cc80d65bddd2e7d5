#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "workers/WorkerComponent.h"

namespace Velmor {
class Animator;
class GameObject;
class NavMeshAgent;
}  // namespace Velmor

namespace Bellhop {

class TrashParentComponent;
class VacuumCleanerComponent;

// The hired cleaner: every 1 s while free it takes a trashed room (an active
// TrashParentComponent) and walks its route, the set's two dust effects in
// order, then home (its local position at start, used as a world
// destination). It sucks nothing itself: TrashCollectingSystem listens to the
// vacuum cleaner it carries, so every piece that vacuum touches on the way is
// taken as the avatar's cleaner takes it (without haptics). A room left
// trashed is walked again; but after a pass that took no piece of its set,
// the next search prefers any other trashed room, so one piece out of reach
// cannot keep the cleaner in one room while others wait. A point counts as
// reached below kArrival of remaining distance, 0 included, checked from one
// frame after it was set. The animator gets "MoveClean". Main thread only.
class CleanerComponent final : public WorkerComponent {
public:
    static constexpr float kSearchSeconds = 1.0f;
    static constexpr float kArrival = 1.0f;

    enum class State { NotHired, Free, ToFirstPoint, ToSecondPoint };
    State GetState() const;

    Bellhop::VacuumCleanerComponent* VacuumCleanerComponent() const;
    TrashParentComponent* CurrentTrashParent() const;
    const Velmor::Vector3& InitPosition() const { return _initPosition; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(Velmor::TypeBuilder<CleanerComponent>& t);
    static std::string Validate(const CleanerComponent& cleaner);

protected:
    std::string_view HireEvent() const override;

private:
    Velmor::Routine FindTrashParent();
    // The first active trash set, passing over the one whose last pass took
    // nothing while another is there.
    TrashParentComponent* ChooseTrashParent() const;
    Velmor::Routine SetFirstFlag();
    Velmor::Routine SetSecondFlag();
    void EndPass();
    void WalkTo(const Velmor::Vector3& destination);
    Velmor::Vector3 RoutePoint(std::size_t index) const;
    static int PiecesLeft(const TrashParentComponent& set);

    Velmor::Ref<Bellhop::VacuumCleanerComponent> _vacuumCleanerComponent;
    // Optional: shown while the cleaner is on a pass (the vacuum's hum).
    Velmor::Ref<Velmor::GameObject> _hum;
    Velmor::Ref<TrashParentComponent> _currentTrashParent;
    std::vector<Velmor::Ref<Velmor::GameObject>> _trashes;
    Velmor::Vector3 _initPosition{0.0f};
    Velmor::Ref<Velmor::NavMeshAgent> _navAgent;
    bool _firstFlag = false;
    bool _secondFlag = false;
    bool _inProccess = false;
    Velmor::Ref<Velmor::Animator> _animator;
    // Pieces of the current set not yet taken when its pass began.
    int _piecesAtStart = 0;
    // The set whose last pass took nothing.
    Velmor::Ref<TrashParentComponent> _passedOver;
};

}  // namespace Bellhop
