#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

class LivingRoom;
class OnTriggerListenerComponent;
class VacuumCleanerComponent;

// Fills a room with trash when its guest's stay ends, sucks the pieces into
// whichever vacuum cleaner touches them and frees the room when none is left.
// The avatar's cleaner is told from the worker's by identity: its relay is the
// one of GameData.Player's vacuum cleaner. Only the avatar's cleaner pulses,
// at most once per kVibrationDelaySeconds. Needs GameData.Player with its
// vacuum cleaner when it initialises.
class TrashCollectingSystem : public Quorvel::GameSystem {
public:
    static constexpr float kVibrationDelaySeconds = 0.1f;
    static constexpr float kSuckSeconds = 0.5f;
    static constexpr Velmor::Vector3 kTrashPosition{3.78f, 4.81f, -3.53f};
    static constexpr Velmor::Vector3 kSuiteTrashPosition{-4.12f, 4.81f, -7.67f};

    void OnInit() override;

    void SetNewTrashInRoom(LivingRoom& targetRoom);
    // Handler of a cleaner relay's trigger-enter event; `self` is the relay's object.
    void SuckTrash(Velmor::GameObject& self, Velmor::GameObject& other);
    void CleanRoom(LivingRoom& targetRoom);

    // Some room has been cleaned in this launch.
    bool FirstRoomClean() const { return _firstRoomClean; }

    static void Describe(Velmor::TypeBuilder<TrashCollectingSystem>& t);

private:
    Velmor::Routine VibrationDelay();
    void Listen(OnTriggerListenerComponent& relay);
    bool IsAvatarCleaner(const Velmor::GameObject& relayObject) const;

    Velmor::Ref<Velmor::GameObject> _trashParent;
    Velmor::Ref<Velmor::GameObject> _confetti;
    Velmor::Ref<VacuumCleanerComponent> _cleaner;
    bool _delayInProcess = false;
    bool _tutorIsDone = false;
    bool _firstRoomClean = false;
};

}  // namespace Bellhop
