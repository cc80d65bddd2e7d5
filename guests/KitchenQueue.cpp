/*
 * Hands out places in the kitchen line by means of one x cursor. Joining records the cursor and
 * steps it back; leaving steps it forward again and shifts the later guests, so records and cursor
 * stay evenly spaced.
 */
#include "guests/KitchenQueue.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "guests/GuestComponent.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(KitchenQueue);

void KitchenQueue::Describe(Velmor::TypeBuilder<KitchenQueue>& t) {
    t.Field("_queueFinalPoint", &KitchenQueue::_queueFinalPoint)
        .Field("_distanceBetweenGuests", &KitchenQueue::_distanceBetweenGuests);
}

std::string KitchenQueue::Validate(const KitchenQueue& queue) {
    if (queue._distanceBetweenGuests <= 0.0f)
        return "_distanceBetweenGuests must be above 0, or waiting guests share one place";
    return {};
}

void KitchenQueue::Start() {
    _guestsQueue.clear();
    Velmor::GameObject* front = _queueFinalPoint.Get();
    // Without a front marker the line begins at this component's own world x.
    _xCurrentPosition = (front ? front->GetTransform() : GetTransform()).Position().x;
    _started = true;
}

void KitchenQueue::AddGuest(GuestComponent& guest) {
    // A guest may leave its room in the frame the line is created.
    if (!_started)
        Start();
    // Recorded before the cursor moves: with the front at x 10 and spacing 1, three guests record
    // 10, 9 and 8, and the cursor ends at 7.
    guest.SetXPositionKitchen(_xCurrentPosition);
    _xCurrentPosition -= _distanceBetweenGuests;
    _guestsQueue.emplace_back(&guest);
}

void KitchenQueue::DeleteGuest(GuestComponent& guest) {
    auto it = std::find_if(_guestsQueue.begin(), _guestsQueue.end(),
                           [&](const Velmor::Ref<GuestComponent>& g) { return g.Get() == &guest; });
    if (it == _guestsQueue.end())
        return;
    // The returned iterator points at the first guest who joined later, where the shift must
    // begin. If the guest at 9 leaves, the one at 8 records 9 and the cursor goes from 7 to 8.
    it = _guestsQueue.erase(it);
    _xCurrentPosition += _distanceBetweenGuests;
    for (; it != _guestsQueue.end(); ++it) {
        GuestComponent* later = it->Get();
        if (!later)
            continue;
        later->SetXPositionKitchen(later->XPositionKitchen() + _distanceBetweenGuests);
        Velmor::NavMeshAgent* agent = later->NavAgent();
        // A guest whose agent is off still gets its new record, but no new destination.
        if (agent && agent->Enabled()) {
            // Still one spacing beyond its record, as when it joined.
            Velmor::Vector3 place = agent->Destination();
            place.x = later->XPositionKitchen() - _distanceBetweenGuests;
            agent->SetDestination(place);
        }
    }
}

}  // namespace Bellhop
