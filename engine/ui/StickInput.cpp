/*
 * Turns keys or a controller stick into a vector of length at most 1, and picks one source instead
 * of adding them up.
 */
#include "engine/ui/StickInput.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Keyboard.h"

namespace Velmor {

Vector2 StickInput::FromKeys(const Keyboard& keyboard, const MoveKeys& keys) {
    auto held = [&keyboard, &keys](MoveDirection direction) {
        for (Key key : keys[static_cast<std::size_t>(direction)]) {
            if (key != Key::None && keyboard.GetKey(key))
                return true;
        }
        return false;
    };
    Vector2 v(0.0f);
    if (held(MoveDirection::Right))
        v.x += 1.0f;
    if (held(MoveDirection::Left))
        v.x -= 1.0f;
    if (held(MoveDirection::Up))
        v.y += 1.0f;
    if (held(MoveDirection::Down))
        v.y -= 1.0f;
    // Right and Up give (1, 1), scaled to about (0.71, 0.71); a zero vector skips the division.
    float length = glm::length(v);
    return length > 0.0f ? v / length : v;
}

Vector2 StickInput::FromPad(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return Vector2(0.0f);
    Vector2 v(std::clamp(x, -1.0f, 1.0f), -std::clamp(y, -1.0f, 1.0f));
    float length = glm::length(v);
    if (length <= kPadDeadZone)
        return Vector2(0.0f);
    // A length of 0.6 becomes 0.4 / 0.8 = 0.5; a corner push longer than 1 is capped.
    float magnitude = std::min((length - kPadDeadZone) / (1.0f - kPadDeadZone), 1.0f);
    return v * (magnitude / length);
}

Vector2 StickInput::Combine(bool touchActive, const Vector2& touch, const Vector2& pad,
                            const Vector2& keys) {
    // An active touch wins even at zero, so a finger resting in the centre holds off pad and keys.
    if (touchActive)
        return touch;
    if (pad.x != 0.0f || pad.y != 0.0f)
        return pad;
    return keys;
}

}  // namespace Velmor
