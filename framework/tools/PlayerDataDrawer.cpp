/*
 * Turns the player record into name and value text for the debug panel, reading the record on each
 * call and keeping no copy.
 */
#include "framework/tools/PlayerDataDrawer.h"

#include "engine/core/TypeRegistry.h"

namespace Quorvel::Tools {

VELMOR_REGISTER_COMPONENT(PlayerDataDrawer);

namespace {
std::string Flag(bool value) {
    return value ? "true" : "false";
}
}  // namespace

std::vector<PlayerDataDrawer::Line> PlayerDataDrawer::Describe(const PlayerData& data) const {
    // The order here is the order of the panel's rows; a new record field appears only once it is
    // added to this list.
    return {{"GuestCollectedCount", std::to_string(data.GuestCollectedCount)},
            {"RoomsOpenedCount", std::to_string(data.RoomsOpenedCount)},
            {"KitchenUnlocked", Flag(data.KitchenUnlocked)},
            {"RestroomUnlocked", Flag(data.RestroomUnlocked)},
            {"TutorialIsCompleted", Flag(data.TutorialIsCompleted)},
            {"HasEntered", Flag(data.HasEntered)}};
}

}  // namespace Quorvel::Tools
