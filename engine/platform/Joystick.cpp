/*
 * Bounds both stick values on the way in, so readers get them in range.
 */
#include "engine/platform/Joystick.h"

#include <algorithm>
#include <cmath>

namespace Velmor {

namespace {

float Clamped(float value) {
    // Tested first because std::clamp would let NaN through; infinity gives 0 too, not 1.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

void Joystick::Set(float horizontal, float vertical) {
    _horizontal = Clamped(horizontal);
    _vertical = Clamped(vertical);
}

}  // namespace Velmor
