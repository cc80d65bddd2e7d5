/*
 * Measures the hotel whenever the recorder says a sample is due and hands it the result. Money,
 * rooms and queue are read fresh from the scene; the only state carried from one measurement to
 * the next is when each queued guest was first seen, from which the mean wait is worked out.
 */
#include "economy/HotelRecorderSystem.h"

#include <algorithm>

#include "economy/HotelRecorder.h"
#include "economy/LivingRoom.h"
#include "economy/PlayerWalletComponent.h"
#include "economy/RoomLamp.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "guests/GuestComponent.h"
#include "guests/GuestsQueueSystem.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(HotelRecorderSystem);

void HotelRecorderSystem::OnUpdate() {
    HotelRecorder& recorder = HotelRecorder::Current();
    const double now = GetWorld().GetTime().GameTime();
    if (recorder.SampleDue(now))
        recorder.Record(Measure(GetScene(), now));
}

// Not a pure query: each call replaces `_queued`, so an extra call can set a newcomer's first-seen
// time. Without a wallet the money stays 0, and without a queue system the queue counts as empty.
HotelSample HotelRecorderSystem::Measure(const Velmor::Scene& scene, double gameSeconds) {
    HotelSample sample;
    sample.gameSeconds = gameSeconds;
    if (const auto* wallet = scene.Find<PlayerWalletComponent>())
        sample.money = wallet->GetCurrentMoney();
    for (const LivingRoom* room : scene.FindAll<LivingRoom>()) {
        switch (RoomLamp::LookOf(*room)) {
            case RoomLamp::Look::Free:
                ++sample.roomsFree;
                break;
            case RoomLamp::Look::Occupied:
                ++sample.roomsOccupied;
                break;
            case RoomLamp::Look::Trashed:
                ++sample.roomsTrashed;
                break;
            case RoomLamp::Look::Closed:
                break;
        }
    }

    std::vector<Queued> queued;
    if (const auto* queue = scene.Find<GuestsQueueSystem>()) {
        for (const auto& guest : queue->Queue()) {
            if (!guest)
                continue;
            // A guest already known keeps the earlier time; a new one starts at `gameSeconds`,
            // with a wait of 0.
            auto known = std::find_if(_queued.begin(), _queued.end(),
                                      [&](const Queued& q) { return q.guest == guest; });
            queued.push_back({guest, known == _queued.end() ? gameSeconds : known->since});
        }
    }
    // Replacing the list drops guests who left the queue, so one who was missing from a sample and
    // comes back starts again from 0.
    _queued = std::move(queued);
    sample.queueLength = static_cast<int>(_queued.size());
    if (!_queued.empty()) {
        double waited = 0.0;
        // Guests first seen at 10 and 14 and measured at 20 have waited 10 and 6, a mean of 8.
        for (const Queued& q : _queued)
            waited += gameSeconds - q.since;
        sample.meanWaitSeconds = static_cast<float>(waited / static_cast<double>(_queued.size()));
    }
    return sample;
}

}  // namespace Bellhop
