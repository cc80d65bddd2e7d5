#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

class GuestComponent;

// The line of guests waiting for food, running along -x from the front
// `_queueFinalPoint` in steps of `_distanceBetweenGuests`. The cursor is the
// next guest's recorded place: the front's x minus one spacing per guest in the
// line. A guest walks to the cursor read after it joined, one spacing beyond
// the place it recorded. When a guest leaves, everyone who joined after it
// moves up one spacing, so the cursor never points at a place still taken.
// Exactly one per scene; the line is not saved. Main thread only.
class KitchenQueue final : public Velmor::Component {
public:
    float XCurrentPosition() const { return _xCurrentPosition; }
    float DistanceBetweenGuests() const { return _distanceBetweenGuests; }
    // Guests in the line, in joining order (entries of destroyed guests are
    // dropped as the line changes).
    const std::vector<Velmor::Ref<GuestComponent>>& Guests() const { return _guestsQueue; }

    // Records the cursor as the guest's XPositionKitchen, then moves the cursor
    // back one spacing and appends the guest.
    void AddGuest(GuestComponent& guest);
    // Takes the guest out of the line and moves the cursor and every later
    // guest (its record and its destination) one spacing forward; a guest not
    // in the line changes nothing.
    void DeleteGuest(GuestComponent& guest);

    void Start() override;

    static void Describe(Velmor::TypeBuilder<KitchenQueue>& t);
    static std::string Validate(const KitchenQueue& queue);

private:
    Velmor::Ref<Velmor::GameObject> _queueFinalPoint;
    float _distanceBetweenGuests = 1.0f;

    std::vector<Velmor::Ref<GuestComponent>> _guestsQueue;
    float _xCurrentPosition = 0.0f;
    bool _started = false;
};

}  // namespace Bellhop
