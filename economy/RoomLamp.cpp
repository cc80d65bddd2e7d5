/*
 * Works out one look for a guest room and paints it on the lamp, and on a sign and a pattern while
 * the colour-safe setting is on. Start and LateUpdate both run Show, which asks LookOf for the
 * look and then takes colour, icon and pattern from three lookups keyed by it. No look is
 * remembered between frames, so code that changes a room does not have to tell the lamp.
 */
#include "economy/RoomLamp.h"

#include "economy/LivingRoom.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldLabel.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(RoomLamp);

namespace {

// The sign's background: the state's colour, dark enough for a white icon.
constexpr float kSignShade = 0.6f;
constexpr float kSignAlpha = 0.9f;

}  // namespace

void RoomLamp::Describe(Velmor::TypeBuilder<RoomLamp>& t) {
    t.Field("_room", &RoomLamp::_room)
        .Field("_lamp", &RoomLamp::_lamp)
        .Field("_sign", &RoomLamp::_sign)
        .Field("_pattern", &RoomLamp::_pattern)
        .Field("_freeColor", &RoomLamp::_freeColor)
        .Field("_occupiedColor", &RoomLamp::_occupiedColor)
        .Field("_trashedColor", &RoomLamp::_trashedColor)
        .Field("_closedColor", &RoomLamp::_closedColor)
        .Field("_freeIcon", &RoomLamp::_freeIcon)
        .Field("_occupiedIcon", &RoomLamp::_occupiedIcon)
        .Field("_trashedIcon", &RoomLamp::_trashedIcon)
        .Field("_closedIcon", &RoomLamp::_closedIcon)
        .Field("_freePattern", &RoomLamp::_freePattern)
        .Field("_occupiedPattern", &RoomLamp::_occupiedPattern)
        .Field("_trashedPattern", &RoomLamp::_trashedPattern)
        .Field("_closedPattern", &RoomLamp::_closedPattern);
}

// Only the two references Show cannot work without are required. The first problem found is
// returned; an empty string means the lamp is well set up.
std::string RoomLamp::Validate(const RoomLamp& lamp) {
    if (!lamp._room)
        return "_room is empty: point it at the LivingRoom whose state the lamp shows";
    if (!lamp._lamp)
        return "_lamp is empty: point it at the MeshRenderer of the lamp";
    return {};
}

// The order of the tests decides: a current guest wins over the room's state flag and its trash
// icon.
RoomLamp::Look RoomLamp::LookOf(const LivingRoom& room) {
    if (room.CurrentGuest())
        return Look::Occupied;
    if (!room.GetRoomState())
        return Look::Free;
    // The guest that trashed the room shows its icon; cleaning hides it again.
    const Velmor::GameObject* icon = room.TrashIcon();
    // A room without a trash icon can't read as trashed, so it falls to Closed.
    return icon && icon->ActiveSelf() ? Look::Trashed : Look::Closed;
}

const Velmor::Color& RoomLamp::ColorOf(Look look) const {
    switch (look) {
        case Look::Free:
            return _freeColor;
        case Look::Occupied:
            return _occupiedColor;
        case Look::Trashed:
            return _trashedColor;
        case Look::Closed:
            // Closed shares the return after the switch, which also serves a value outside the
            // enum, so each path yields a reference to a member.
            break;
    }
    return _closedColor;
}

const std::string& RoomLamp::IconOf(Look look) const {
    switch (look) {
        case Look::Free:
            return _freeIcon;
        case Look::Occupied:
            return _occupiedIcon;
        case Look::Trashed:
            return _trashedIcon;
        case Look::Closed:
            break;
    }
    return _closedIcon;
}

const std::string& RoomLamp::PatternOf(Look look) const {
    switch (look) {
        case Look::Free:
            return _freePattern;
        case Look::Occupied:
            return _occupiedPattern;
        case Look::Trashed:
            return _trashedPattern;
        case Look::Closed:
            break;
    }
    return _closedPattern;
}

void RoomLamp::Start() {
    Show();
}

void RoomLamp::LateUpdate() {
    Show();
}

// HasPlatform is asked first, so a world without a platform counts as having the setting off.
bool RoomLamp::ColourSafe() const {
    Velmor::World& world = GetWorld();
    return world.HasPlatform() && world.GetPlatform().GetSettings().colourSafe;
}

void RoomLamp::Show() {
    LivingRoom* room = _room.Get();
    Velmor::MeshRenderer* lamp = _lamp.Get();
    // With the room or lamp gone, the sign and pattern are left as they last were too.
    if (!room || !lamp)
        return;
    const Look look = LookOf(*room);
    const Velmor::Color& color = ColorOf(look);
    lamp->SetColor(color);
    const bool safe = ColourSafe();
    if (Velmor::WorldLabel* sign = _sign.Get()) {
        Velmor::GameObject& object = sign->GetGameObject();
        // Show runs every frame, so SetActive is called just when the setting and the object
        // disagree.
        if (object.ActiveSelf() != safe)
            object.SetActive(safe);
        if (safe) {
            sign->SetIcon(IconOf(look));
            // The default free colour (0.35, 0.95, 0.45) gives a background of (0.21, 0.57, 0.27).
            // The colour's own alpha is not used.
            sign->SetBackground(
                {color.x * kSignShade, color.y * kSignShade, color.z * kSignShade, kSignAlpha});
        }
    }
    if (Velmor::MeshRenderer* pattern = _pattern.Get()) {
        Velmor::GameObject& object = pattern->GetGameObject();
        if (object.ActiveSelf() != safe)
            object.SetActive(safe);
        if (safe) {
            pattern->SetModel(PatternOf(look));
            // The pattern takes the full colour, without the sign's shade.
            pattern->SetColor(color);
        }
    }
}

}  // namespace Bellhop
