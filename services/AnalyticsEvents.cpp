/*
 * Turns progress numbers into event names and passes names on to the analytics client. The lookups
 * depend on their argument alone and send nothing. A caller fetches the names first and then hands
 * them to Send, which is where the running world comes in.
 */
#include "services/AnalyticsEvents.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace Bellhop::AnalyticsEvents {

std::string UnlockRoom(int roomsOpenedCount) {
    return std::string(kUnlockRoomPrefix) + std::to_string(roomsOpenedCount);
}

// Tests for equality, not a threshold, so a zone is named at one count only: 3 gives kUnlockZone2,
// 4 gives nothing, 7 gives kUnlockZone3.
std::optional<std::string_view> ZoneForRoomsOpened(int roomsOpenedCount) {
    if (roomsOpenedCount == kUnlockZone2RoomsOpened)
        return kUnlockZone2;
    if (roomsOpenedCount == kUnlockZone3RoomsOpened)
        return kUnlockZone3;
    return std::nullopt;
}

// The views refer to string constants and stay valid after the vector is gone.
std::vector<std::string_view> ForTutorialStep(int counter) {
    switch (counter) {
        case 1:
            return {kTutorialStarted, kTutorialStep1HallOpen};
        case 2:
            return {kTutorialStep2RoomOpen};
        case 3:
            return {kTutorialStep3GuestCollect};
        case 4:
            return {kTutorialStep4GuestSettle};
        case 6:
            return {kTutorialStep5TakeCleaner};
        case 7:
            return {kTutorialStep6CleanRoom};
        case 8:
            return {kTutorialStep7TurnoffCleaner};
        default:
            return {};
    }
}

void Send(std::string_view eventName) {
    Velmor::World* world = Velmor::World::TryCurrent();
    if (!world) {
        Velmor::Log::Warning("analytics event \"" + std::string(eventName) +
                             "\" dropped: no world is running");
        return;
    }
    world->GetPlatform().GetAnalytics().SendDesignEvent(eventName);
}

}  // namespace Bellhop::AnalyticsEvents
