#pragma once

#include <array>

#include "engine/platform/Key.h"

namespace Velmor {

// Which way a movement key pushes the stick.
enum class MoveDirection { Up, Down, Left, Right, Count };
// Two keys per direction (Key::None for an empty slot).
using MoveKeys = std::array<std::array<Key, 2>, static_cast<int>(MoveDirection::Count)>;

// What a player sets, read by gameplay and by the host. The host fills it from
// the settings file (SettingsFile, with --set overrides) before the first
// frame; code that changes a setting writes here, and a window's host writes
// the file after the frame it changed in. Headless runs and tests get these
// defaults (and --set).
struct Settings {
    // Volumes from 0 to 1; muted silences both without losing them.
    float musicVolume = 0.5f;
    float effectsVolume = 1.0f;
    bool muted = false;
    // HUD, labels and buttons, in percent (75 to 200).
    int uiScalePercent = 100;
    bool fullscreen = false;
    bool vsync = true;
    // Two keys per direction: WASD and the arrows by default.
    MoveKeys moveKeys{{
        {Key::W, Key::Up},
        {Key::S, Key::Down},
        {Key::A, Key::Left},
        {Key::D, Key::Right},
    }};
    // Rooms' states told apart by icon and pattern as well as colour.
    bool colourSafe = false;
    // The game's own time scale: 1, 2 or 3 (the focus-loss pause still wins).
    int gameSpeed = 1;
    // Run the hotel for the time the game was closed, on the next launch.
    bool earnWhileAway = true;

    // The game time a frame of `realSeconds` runs at the game speed (the host
    // hands this to World::Frame; a time scale of 0, the focus-loss pause,
    // still stops it).
    float GameFrameSeconds(float realSeconds) const {
        return realSeconds * static_cast<float>(gameSpeed);
    }

    bool operator==(const Settings&) const = default;
};

}  // namespace Velmor
