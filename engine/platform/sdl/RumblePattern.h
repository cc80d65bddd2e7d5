#pragma once

#include <cstdint>

#include "engine/platform/HapticKind.h"

namespace Velmor {

// How a haptic pulse feels on a game controller: the strengths of the low-
// and high-frequency motors (0..1) and how long they run.
struct RumblePattern {
    float low = 0.0f;
    float high = 0.0f;
    std::uint32_t milliseconds = 0;

    static RumblePattern For(HapticKind kind);
    // A strength as the controller takes it, 0..0xFFFF: clamped first (a
    // non-finite value counts as 0), so nothing wraps around.
    static std::uint16_t MotorLevel(float strength);
};

}  // namespace Velmor
