/*
 * Stores where the press landed and where the finger is, and derives both the knob and the
 * steering value from their difference.
 */
#include "engine/ui/TouchJoystick.h"

#include <algorithm>
#include <cmath>

namespace Velmor {

void TouchJoystick::SetRadius(float pixels) {
    if (std::isfinite(pixels) && pixels > 0.0f)
        _radius = pixels;
}

void TouchJoystick::Press(const Vector2& point) {
    _active = true;
    _centre = point;
    _finger = point;
}

void TouchJoystick::Drag(const Vector2& point) {
    if (_active)
        _finger = point;
}

void TouchJoystick::Release() {
    _active = false;
    _finger = _centre;
}

Vector2 TouchJoystick::Knob() const {
    Vector2 d = _finger - _centre;
    float length = glm::length(d);
    // A zero length ends here, as the radius stays positive.
    if (length <= _radius)
        return _finger;
    return _centre + d * (_radius / length);
}

Vector2 TouchJoystick::Value() const {
    if (!_active)
        return Vector2(0.0f);
    Vector2 d = (_finger - _centre) / _radius;
    d.y = -d.y;
    float length = glm::length(d);
    if (!(length > kDeadZone))
        return Vector2(0.0f);
    // Rescale past the dead zone so the value still reaches 1 at the rim.
    float magnitude = std::min((length - kDeadZone) / (1.0f - kDeadZone), 1.0f);
    // With a radius of 80 and a drag of 40 pixels up, the length 0.5 becomes 0.42 / 0.92, about
    // 0.46.
    return d * (magnitude / length);
}

}  // namespace Velmor
