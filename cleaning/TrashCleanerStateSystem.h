#pragma once

#include "engine/core/Object.h"
#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

// The storeroom contact: everything the avatar carries is dropped (guests are
// set down beside it and walk to the line z = 0, a dish is thrown away) and
// the vacuum cleaner changes hands. Putting it back (or taking it) after a
// room has been cleaned in this launch completes the tutorial. During the
// tutorial the storeroom serves only while the pointer shows it. Needs
// GameData.Player with its relay and vacuum cleaner when it initialises.
class TrashCleanerStateSystem : public Quorvel::GameSystem {
public:
    static constexpr float kDropSide = 3.0f;
    static constexpr float kDropAhead = 3.0f;
    static constexpr float kDropLineY = 0.5f;
    // Dropped guests stand at x = 0 … 8 on z = 0: at 9 and beyond they block ROOM_2's door.
    static constexpr float kDropLineEnd = 9.0f;

    void OnInit() override;

    // Handler of the avatar's trigger-enter event.
    void SetCleanerState(Velmor::GameObject& self, Velmor::GameObject& other);
    // Moves the cleaner between the storeroom and the avatar's hands.
    void ChangeState();

    float ZGuestPosition() const { return _zGuestPosition; }

    static void Describe(Velmor::TypeBuilder<TrashCleanerStateSystem>& t);

private:
    Velmor::Ref<Velmor::GameObject> _vacuumCleanerObject;
    bool _tutorIsDone = false;
    float _zGuestPosition = 0.0f;
};

}  // namespace Bellhop
