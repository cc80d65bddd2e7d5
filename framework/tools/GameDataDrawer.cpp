/*
 * Turns the game record into name and value text, built afresh on each call, so later changes show
 * up the next time the lines are requested.
 */
#include "framework/tools/GameDataDrawer.h"

#include "engine/core/TypeRegistry.h"

namespace Quorvel::Tools {

VELMOR_REGISTER_COMPONENT(GameDataDrawer);

namespace {
std::string Flag(bool value) {
    return value ? "true" : "false";
}
}  // namespace

std::vector<GameDataDrawer::Line> GameDataDrawer::Describe(const GameData& data) const {
    // Player is reduced to whether it is set and Guests to its size.
    return {{"Player", data.Player ? "set" : "none"},
            {"GuestsCollected", std::to_string(data.GuestsCollected)},
            {"IsCleaning", Flag(data.IsCleaning)},
            {"CanCollect", Flag(data.CanCollect)},
            {"TutorialStep", std::to_string(data.TutorialStep)},
            {"Guests", std::to_string(data.Guests.size())}};
}

}  // namespace Quorvel::Tools
