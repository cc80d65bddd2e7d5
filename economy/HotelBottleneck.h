#pragma once

#include <string>
#include <vector>

#include "economy/HotelRecorder.h"

namespace Velmor {
class Scene;
}

namespace Bellhop {

// What holds the hotel back, read from the recorder's samples of the last
// minute, and the one sentence that names it with what would lift it.
// One rule per bottleneck, tried in this order:
//   RoomsTrashed     guests queue with no room free, and trashed rooms are
//                    why (in most of those samples a room is trashed);
//   WaitingForRooms  guests queue with no room free, every room occupied;
//   GuestsUnfed      a guest left the kitchen line unfed;
//   RoomsIdle        rooms stand free while guests queue for them.
// The two queue rules need guests queued with no free room in at least half
// the window; RoomsIdle needs free rooms beside a queue in half of it.
class HotelBottleneck {
public:
    enum class Kind { None, RoomsTrashed, WaitingForRooms, GuestsUnfed, RoomsIdle };

    // What a rule's sentence needs besides the samples.
    struct Facts {
        bool hostHired = false;
        bool waiterHired = false;
        bool cleanerHired = false;
        // The cheapest room on sale now (empty ID when none is).
        std::string nextRoomId;
        int nextRoomPrice = 0;
        // IDs of the rooms trashed now, in scene order.
        std::vector<std::string> trashedRooms;
    };

    static constexpr double kWindowSeconds = 60.0;
    // Fewer samples than this say nothing yet.
    static constexpr std::size_t kMinimumSamples = 30;
    static constexpr double kShare = 0.5;

    Kind kind = Kind::None;
    std::string sentence;

    // Applies the rules to `window` (oldest first, one sample per game second).
    static HotelBottleneck Find(const std::vector<HotelSample>& window, const Facts& facts);
    // Find over the last kWindowSeconds of `recorder` with the facts of `scene`.
    static HotelBottleneck Of(const HotelRecorder& recorder, const Velmor::Scene& scene);
    // The workers hired, the next room on sale and the trashed rooms of `scene`.
    static Facts ReadFacts(const Velmor::Scene& scene);
    // "rooms_trashed" …, for reports.
    static const char* Name(Kind kind);
};

}  // namespace Bellhop
