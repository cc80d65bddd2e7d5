#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

class LivingRoom;

// One hotel part that opens as the hotel grows, listed by
// HotelPartsUnlockingSystem's `_partsToUnlock` (the index there is the part's
// number). Keep it on an active object outside the part's content. Authored:
//   LivingRooms       the guest rooms of the part, closed to guests when it opens
//                     until they are bought;
//   ObjectToActivate  the part's content (authored inactive);
//   ObjectsToHide     deactivated when it opens (walls, signs in the way);
//   VFXPoints         where confetti appears when it opens during play.
// A room open from the start does not belong in a part: opening the part
// would close it for good (it is never bought), so a scene file that puts one
// there is refused.
class PartToUnlock : public Velmor::Component {
public:
    const std::vector<Velmor::Ref<LivingRoom>>& LivingRooms() const { return _livingRooms; }
    Velmor::GameObject* ObjectToActivate() const { return _objectToActivate.Get(); }
    const std::vector<Velmor::Ref<Velmor::GameObject>>& ObjectsToHide() const {
        return _objectsToHide;
    }
    const std::vector<Velmor::Ref<Velmor::GameObject>>& VFXPoints() const { return _vfxPoints; }

    static void Describe(Velmor::TypeBuilder<PartToUnlock>& t);
    static std::string Validate(const PartToUnlock& part);

private:
    std::vector<Velmor::Ref<LivingRoom>> _livingRooms;
    Velmor::Ref<Velmor::GameObject> _objectToActivate;
    std::vector<Velmor::Ref<Velmor::GameObject>> _objectsToHide;
    std::vector<Velmor::Ref<Velmor::GameObject>> _vfxPoints;
};

}  // namespace Bellhop
