#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

class GuestComponent;

// The reception queue: guests lined up along -z behind the head marker
// `_queueFinalPoint` (its local position is used as a world position, so it
// sits under a parent at the origin), `_distanceBetweenGuests` apart. A
// spawn fills the queue up to RoomsOpenedCount + 1 guests, each created 8 m
// behind its place and walking there; on a full queue it creates none. A
// taken guest leaves a gap that the guests behind close; the rearmost place
// used so far only ever moves back, so a replacement takes exactly the place
// freed at the back. Spawns answer SpawnGuestSignal and GetFirstGuestSignal,
// and come 2 s after start once the first room was paid in an earlier run.
// Collecting opens 6 s of game time after the game starts. The queue is not
// saved. Needs PlayerData and GameData when it initialises.
class GuestsQueueSystem : public Quorvel::GameSystem {
public:
    static constexpr float kSpawnBehindPlace = 8.0f;
    static constexpr float kSpawnAfterStartSeconds = 2.0f;
    static constexpr float kCollectOpensSeconds = 6.0f;

    void OnInit() override;
    void OnGameStart() override;

    void SpawnGuest();
    // Takes `guest` out of the queue and moves everyone behind it one place
    // forward; a guest not in the queue changes nothing.
    void DeleteGuest(GuestComponent& guest);
    // Every guest from index `i` on walks one place forward.
    void UpdateQueue(size_t i);

    // Guests queued now, head first.
    const std::vector<Velmor::Ref<GuestComponent>>& Queue() const { return _guestsQueue; }
    float ZCurrentPosition() const { return _zCurrentPosition; }
    // The most guests the queue holds now: RoomsOpenedCount + 1.
    int Limit() const;

    static void Describe(Velmor::TypeBuilder<GuestsQueueSystem>& t);
    static std::string Validate(const GuestsQueueSystem& system);

private:
    Velmor::Routine SpawnLater();
    Velmor::Routine OpenCollecting();
    // Drops the entries of guests that have been destroyed.
    void Prune();

    Velmor::Ref<Velmor::GameObject> _guestTemplate;
    Velmor::Ref<Velmor::GameObject> _queueFinalPoint;
    float _distanceBetweenGuests = 1.0f;

    std::vector<Velmor::Ref<GuestComponent>> _guestsQueue;
    float _zCurrentPosition = 0.0f;
    bool _firstGuestSpawned = false;
};

}  // namespace Bellhop
