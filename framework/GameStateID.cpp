/*
 * Gives states a readable form for error messages.
 */
#include "framework/GameStateID.h"

namespace Quorvel {

std::string ToString(GameStateID id) {
    switch (id) {
        case GameStateID::Loading:
            return "Loading";
        case GameStateID::Menu:
            return "Menu";
        case GameStateID::Game:
            return "Game";
        case GameStateID::Pause:
            return "Pause";
        case GameStateID::Result:
            return "Result";
        case GameStateID::Shop:
            return "Shop";
        case GameStateID::Settings:
            return "Settings";
    }
    // Reached by values outside the enumerators: 7 becomes "7". Without a default case, compilers
    // can warn when a new enumerator is not handled above.
    return std::to_string(static_cast<std::int32_t>(id));
}

}  // namespace Quorvel
