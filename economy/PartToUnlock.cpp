/*
 * Maps the part's authored fields to their scene names and rejects room lists that opening the
 * part could not handle. Validate stops at the first problem, so several bad entries surface one
 * at a time.
 */
#include "economy/PartToUnlock.h"

#include "economy/LivingRoom.h"
#include "engine/core/GameObject.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(PartToUnlock);

void PartToUnlock::Describe(Velmor::TypeBuilder<PartToUnlock>& t) {
    t.Field("LivingRooms", &PartToUnlock::_livingRooms)
        .Field("ObjectToActivate", &PartToUnlock::_objectToActivate)
        .Field("ObjectsToHide", &PartToUnlock::_objectsToHide)
        .Field("VFXPoints", &PartToUnlock::_vfxPoints);
}

std::string PartToUnlock::Validate(const PartToUnlock& part) {
    for (const auto& room : part._livingRooms) {
        // The empty check must come first, as the next one dereferences the room.
        if (!room)
            return "LivingRooms holds an empty entry: point each at a LivingRoom of the part";
        if (room->OpenedOnStart()) {
            return "LivingRooms lists '" + room->GetGameObject().Path() +
                   "', a room open from the start: opening the part would close it for good (it "
                   "can never be "
                   "bought); set its _openedOnStart to false or move it out of the part";
        }
    }
    return {};
}

}  // namespace Bellhop
