/*
 * Turns per-frame looks at the scene's guests into running totals: each call first drops the
 * records of guests that are gone, then finds or adds a record for each guest present and raises
 * its flags.
 */
#include "autopilot/GuestTally.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "guests/GuestComponent.h"
#include "guests/ReceptionComponent.h"

namespace Bellhop {

void GuestTally::After() {
    const std::size_t before = _seen.size();
    // The drop in size is the count: 5 records before and 3 after add 2 to destroyed.
    std::erase_if(_seen, [](const Seen& s) { return !s.guest; });
    _counts.destroyed += static_cast<int>(before - _seen.size());

    const ReceptionComponent* reception = _world.GetScene().Find<ReceptionComponent>();
    for (GuestComponent* guest : _world.GetScene().FindAll<GuestComponent>()) {
        auto it = std::find_if(_seen.begin(), _seen.end(),
                               [guest](const Seen& s) { return s.guest.Get() == guest; });
        if (it == _seen.end()) {
            _seen.push_back({Velmor::Ref<GuestComponent>(guest)});
            ++_counts.spawned;
            // push_back may move the records, so the iterator is taken anew.
            it = _seen.end() - 1;
        }
        // A flag once raised stays up, so a guest seen in a second room still adds only one to
        // settled.
        auto mark = [](bool& done, bool now, int& count) {
            if (now && !done) {
                done = true;
                ++count;
            }
        };
        mark(it->settled, guest->CurrentRoom() != nullptr, _counts.settled);
        mark(it->fed, guest->WasFeed(), _counts.fed);
        mark(it->rested, guest->CurrentRestPoint() != nullptr, _counts.rested);
        // Being near the desk before RoomTrashed holds adds nothing to paid.
        if (reception && guest->RoomTrashed()) {
            const auto at = guest->GetTransform().Position();
            const auto desk = reception->GetTransform().Position();
            mark(it->paid,
                 std::hypot(at.x - desk.x, at.z - desk.z) < GuestComponent::kReceptionArrival,
                 _counts.paid);
        }
    }
}

}  // namespace Bellhop
