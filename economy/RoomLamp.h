#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class MeshRenderer;
class WorldLabel;
}  // namespace Velmor

namespace Bellhop {

class LivingRoom;

// The lamp by a guest room's door, so the player reads the room from afar:
// `_freeColor` while a guest may come in, `_occupiedColor` while one stays,
// `_trashedColor` while it waits to be cleaned (its trash icon shows),
// `_closedColor` while it is locked. It only colours `_lamp` (a
// model renderer whose tinted parts glow); it never changes the room.
//
// With the colour-safe setting on (read every frame, so the pause menu's toggle
// shows at once) the states differ by shape as well: `_sign`, a label over
// the lamp, shows the state's icon (`_freeIcon`...) on the state's colour, and
// `_pattern`, a mat inside the door, takes the state's pattern model
// (`_freePattern`...) tinted by the state's colour. Both are hidden while the
// setting is off, and both are optional. Main thread only.
class RoomLamp final : public Velmor::Component {
public:
    enum class Look { Free, Occupied, Trashed, Closed };
    // What a room shows now.
    static Look LookOf(const LivingRoom& room);

    const Velmor::Color& ColorOf(Look look) const;
    // What tells a look apart without its colour: a WorldLabel picture and a
    // model name.
    const std::string& IconOf(Look look) const;
    const std::string& PatternOf(Look look) const;

    void Start() override;
    void LateUpdate() override;

    static void Describe(Velmor::TypeBuilder<RoomLamp>& t);
    static std::string Validate(const RoomLamp& lamp);

private:
    void Show();
    bool ColourSafe() const;

    Velmor::Ref<LivingRoom> _room;
    Velmor::Ref<Velmor::MeshRenderer> _lamp;
    Velmor::Ref<Velmor::WorldLabel> _sign;
    Velmor::Ref<Velmor::MeshRenderer> _pattern;
    Velmor::Color _freeColor{0.35f, 0.95f, 0.45f, 1.0f};
    Velmor::Color _occupiedColor{1.0f, 0.78f, 0.25f, 1.0f};
    Velmor::Color _trashedColor{0.95f, 0.32f, 0.18f, 1.0f};
    Velmor::Color _closedColor{0.35f, 0.33f, 0.36f, 1.0f};
    std::string _freeIcon = "Check";
    std::string _occupiedIcon = "Person";
    std::string _trashedIcon = "Trash";
    std::string _closedIcon = "Padlock";
    std::string _freePattern = "PatternPlain";
    std::string _occupiedPattern = "PatternDots";
    std::string _trashedPattern = "PatternStripes";
    std::string _closedPattern = "PatternBars";
};

}  // namespace Bellhop
