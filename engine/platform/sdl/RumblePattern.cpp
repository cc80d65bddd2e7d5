/*
 * Looks up a fixed rumble for each haptic kind and converts motor strengths from fractions to the
 * 16-bit levels SDL takes.
 */
#include "engine/platform/sdl/RumblePattern.h"

#include <algorithm>
#include <cmath>

namespace Velmor {

RumblePattern RumblePattern::For(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return {0.10f, 0.25f, 25};
        case HapticKind::Success:
            return {0.30f, 0.55f, 80};
        case HapticKind::Warning:
            return {0.45f, 0.45f, 120};
        case HapticKind::Failure:
            return {0.65f, 0.40f, 160};
        case HapticKind::LightImpact:
            return {0.15f, 0.35f, 35};
        case HapticKind::MediumImpact:
            return {0.35f, 0.55f, 45};
        case HapticKind::HeavyImpact:
            return {0.70f, 0.70f, 60};
        case HapticKind::RigidImpact:
            return {0.45f, 0.85f, 40};
        case HapticKind::SoftImpact:
            return {0.40f, 0.15f, 70};
    }
    // Reached only by a value outside the listed kinds; zero strengths for zero milliseconds mean
    // no rumble.
    return {};
}

std::uint16_t RumblePattern::MotorLevel(float strength) {
    // NaN would pass through the clamp, and casting it to an integer is undefined. Infinity also
    // gives 0 here, not full strength.
    if (!std::isfinite(strength))
        return 0;
    // For example, 0.5 gives 32767.5 and rounds to 32768, while 1.0 gives 65535, the most the cast
    // can hold.
    double level = std::round(static_cast<double>(std::clamp(strength, 0.0f, 1.0f)) * 65535.0);
    return static_cast<std::uint16_t>(level);
}

}  // namespace Velmor
