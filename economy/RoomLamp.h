#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class MeshRenderer;
}

namespace Bellhop {

class LivingRoom;

// The lamp by a guest room's door, so the player reads the room from afar:
// `_freeColor` while a guest may come in, `_occupiedColor` while one stays,
// `_trashedColor` while it waits to be cleaned (its trash icon shows),
// `_closedColor` while it is locked. It only colours `_lamp` (a
// model renderer whose tinted parts glow); it never changes the room. Main
// thread only.
class RoomLamp final : public Velmor::Component {
public:
    enum class Look { Free, Occupied, Trashed, Closed };

    // What a room shows now.
    static Look LookOf(const LivingRoom& room);

    void Start() override;
    void LateUpdate() override;

    static void Describe(Velmor::TypeBuilder<RoomLamp>& t);
    static std::string Validate(const RoomLamp& lamp);

private:
    void Show();

    Velmor::Ref<LivingRoom> _room;
    Velmor::Ref<Velmor::MeshRenderer> _lamp;
    Velmor::Color _freeColor{0.35f, 0.95f, 0.45f, 1.0f};
    Velmor::Color _occupiedColor{1.0f, 0.78f, 0.25f, 1.0f};
    Velmor::Color _trashedColor{0.95f, 0.32f, 0.18f, 1.0f};
    Velmor::Color _closedColor{0.35f, 0.33f, 0.36f, 1.0f};
};

}  // namespace Bellhop
