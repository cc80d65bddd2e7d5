#include "economy/RoomLamp.h"

#include "economy/LivingRoom.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(RoomLamp);

void RoomLamp::Describe(Velmor::TypeBuilder<RoomLamp>& t) {
    t.Field("_room", &RoomLamp::_room)
        .Field("_lamp", &RoomLamp::_lamp)
        .Field("_freeColor", &RoomLamp::_freeColor)
        .Field("_occupiedColor", &RoomLamp::_occupiedColor)
        .Field("_trashedColor", &RoomLamp::_trashedColor)
        .Field("_closedColor", &RoomLamp::_closedColor);
}

std::string RoomLamp::Validate(const RoomLamp& lamp) {
    if (!lamp._room)
        return "_room is empty: point it at the LivingRoom whose state the lamp shows";
    if (!lamp._lamp)
        return "_lamp is empty: point it at the MeshRenderer of the lamp";
    return {};
}

RoomLamp::Look RoomLamp::LookOf(const LivingRoom& room) {
    if (room.CurrentGuest())
        return Look::Occupied;
    if (!room.GetRoomState())
        return Look::Free;
    // The guest that trashed the room shows its icon; cleaning hides it again.
    const Velmor::GameObject* icon = room.TrashIcon();
    return icon && icon->ActiveSelf() ? Look::Trashed : Look::Closed;
}

void RoomLamp::Start() {
    Show();
}

void RoomLamp::LateUpdate() {
    Show();
}

void RoomLamp::Show() {
    LivingRoom* room = _room.Get();
    Velmor::MeshRenderer* lamp = _lamp.Get();
    if (!room || !lamp)
        return;
    switch (LookOf(*room)) {
        case Look::Free:
            lamp->SetColor(_freeColor);
            break;
        case Look::Occupied:
            lamp->SetColor(_occupiedColor);
            break;
        case Look::Trashed:
            lamp->SetColor(_trashedColor);
            break;
        case Look::Closed:
            lamp->SetColor(_closedColor);
            break;
    }
}

}  // namespace Bellhop
