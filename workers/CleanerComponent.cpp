/*
 * Sends a hired cleaner past one trash set at a time: to a first point, to a second, then home.
 * FindTrashParent looks for a set at intervals and starts the pass, Update notices each arrival,
 * and EndPass judges the result and frees the cleaner for the next search. _inProccess spans the
 * whole pass, while _firstFlag and _secondFlag tell Update which arrival it is waiting for.
 */
#include "workers/CleanerComponent.h"

#include <algorithm>

#include "cleaning/TrashComponent.h"
#include "cleaning/TrashParentComponent.h"
#include "cleaning/VacuumCleanerComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "services/AnalyticsEvents.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(CleanerComponent);

void CleanerComponent::Describe(Velmor::TypeBuilder<CleanerComponent>& t) {
    t.Field("_vacuumCleanerComponent", &CleanerComponent::_vacuumCleanerComponent)
        .Field("_hum", &CleanerComponent::_hum);
    DescribeHiring(t);
}

// Returns the first problem found, so an empty vacuum cleaner is reported ahead of any hiring
// field.
std::string CleanerComponent::Validate(const CleanerComponent& cleaner) {
    if (!cleaner._vacuumCleanerComponent)
        return "_vacuumCleanerComponent is empty: point it at the vacuum cleaner the cleaner "
               "carries";
    return ValidateHiring(cleaner);
}

std::string_view CleanerComponent::HireEvent() const {
    return AnalyticsEvents::kBuyCleaner;
}

CleanerComponent::State CleanerComponent::GetState() const {
    if (!IsHired())
        return State::NotHired;
    if (!_inProccess)
        return State::Free;
    // In the frame before either flag is raised, a pass under way already reads as ToFirstPoint or
    // still does.
    return _secondFlag ? State::ToSecondPoint : State::ToFirstPoint;
}

VacuumCleanerComponent* CleanerComponent::VacuumCleanerComponent() const {
    return _vacuumCleanerComponent.Get();
}
TrashParentComponent* CleanerComponent::CurrentTrashParent() const {
    return _currentTrashParent.Get();
}

void CleanerComponent::Awake() {
    _navAgent = GetComponent<Velmor::NavMeshAgent>();
    _animator = GetComponent<Velmor::Animator>();
}

void CleanerComponent::Start() {
    _initPosition = GetTransform().LocalPosition();
    StartHiring();
    StartRoutine(FindTrashParent());
}

void CleanerComponent::Update() {
    // The motor runs for the pass (its SoundLoop plays while the object is active).
    if (Velmor::GameObject* hum = _hum.Get(); hum && hum->ActiveSelf() != _inProccess)
        hum->SetActive(_inProccess);
    Velmor::NavMeshAgent* agent = _navAgent.Get();
    if (Velmor::Animator* animator = _animator.Get())
        animator->SetFloat("MoveClean", agent ? Velmor::Magnitude(agent->Velocity()) : 0.0f);
    if (!agent)
        return;
    const float remaining = agent->RemainingDistance();
    // Lowered on arrival, so the second walk is ordered once and not again in each frame near the
    // first point.
    if (_firstFlag && remaining < kArrival) {
        WalkTo(RoutePoint(1));
        _firstFlag = false;
        StartRoutine(SetSecondFlag());
    }
    if (_secondFlag && remaining < kArrival)
        EndPass();
}

Velmor::Routine CleanerComponent::FindTrashParent() {
    for (;;) {
        co_await Velmor::Wait(kSearchSeconds);
        // The loop outlives each pass and also runs before the hire, so a worker hired later is
        // picked up at the next search.
        if (_inProccess || !IsHired())
            continue;
        TrashParentComponent* set = ChooseTrashParent();
        _currentTrashParent = set;
        if (!set)
            continue;
        _trashes.clear();
        // Filled before RoutePoint(0) is asked, which reads this list and _currentTrashParent.
        for (const auto& effect : set->VFXS())
            _trashes.push_back(effect);
        _piecesAtStart = PiecesLeft(*set);
        WalkTo(RoutePoint(0));
        StartRoutine(SetFirstFlag());
        _inProccess = true;
    }
}

// Prefers a set other than the one that the last fruitless pass left behind. With A passed over, A
// and B give B, A alone gives A again, and no sets give null.
TrashParentComponent* CleanerComponent::ChooseTrashParent() const {
    const TrashParentComponent* skip = _passedOver.Get();
    TrashParentComponent* fallback = nullptr;
    for (TrashParentComponent* set : GetScene().FindAll<TrashParentComponent>()) {
        if (set != skip)
            return set;
        fallback = set;
    }
    return fallback;
}

void CleanerComponent::EndPass() {
    if (TrashParentComponent* set = _currentTrashParent.Get()) {
        // Five pieces before and five after mean the pass removed nothing, so the set is passed
        // over next time. With three left it stays eligible, and an earlier mark on it is lifted.
        if (PiecesLeft(*set) == _piecesAtStart)
            _passedOver = set;
        else if (_passedOver.Get() == set)
            _passedOver = Velmor::Ref<TrashParentComponent>();
    }
    _currentTrashParent = Velmor::Ref<TrashParentComponent>();
    _secondFlag = false;
    // Cleared before the walk home ends, so the next search can turn the cleaner round on its way.
    _inProccess = false;
    WalkTo(_initPosition);
}

Velmor::Vector3 CleanerComponent::RoutePoint(std::size_t index) const {
    // A set authored with fewer effects walks to what it has, or to itself.
    for (std::size_t i = std::min(index + 1, _trashes.size()); i-- > 0;) {
        if (const Velmor::GameObject* point = _trashes[i].Get())
            return point->GetTransform().Position();
    }
    if (const TrashParentComponent* set = _currentTrashParent.Get())
        return set->GetTransform().Position();
    return GetTransform().Position();
}

int CleanerComponent::PiecesLeft(const TrashParentComponent& set) {
    const Velmor::GameObject* main = set.TrashMainObject();
    if (!main)
        return 0;
    const Velmor::Transform& pieces = main->GetTransform();
    int left = 0;
    for (int i = 0; i < pieces.ChildCount(); ++i) {
        // Children without a TrashComponent and pieces already inactive do not count as trash
        // left.
        const auto* piece = pieces.GetChild(i)->GetGameObject().GetComponent<TrashComponent>();
        if (piece && !piece->IsInactive())
            ++left;
    }
    return left;
}

// The flag rises a frame after the destination is set, so Update does not test for arrival in the
// frame the walk begins.
Velmor::Routine CleanerComponent::SetFirstFlag() {
    co_await Velmor::NextFrame();
    _firstFlag = true;
}

// Raised at once, it would meet the distance Update has already read at the first point, and
// EndPass would run in that same frame without the second walk.
Velmor::Routine CleanerComponent::SetSecondFlag() {
    co_await Velmor::NextFrame();
    _secondFlag = true;
}

void CleanerComponent::WalkTo(const Velmor::Vector3& destination) {
    if (Velmor::NavMeshAgent* agent = _navAgent.Get())
        agent->SetDestination(destination);
}

}  // namespace Bellhop
