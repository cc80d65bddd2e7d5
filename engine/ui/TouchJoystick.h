#pragma once

#include "engine/core/Math.h"

namespace Velmor {

// The on-screen stick: it appears where a press lands and follows the drag.
// Points are pixels, x right and y down. The value points from the centre to
// the finger, +y meaning up the screen, with length 0 inside the dead zone,
// rising to 1 at `radius` and staying 1 beyond (the knob stops at the rim).
// Main thread only.
class TouchJoystick {
public:
    static constexpr float kDeadZone = 0.08f;  // fraction of the radius

    // [Limit: > 0] pixels; other values are ignored.
    void SetRadius(float pixels);
    float Radius() const { return _radius; }

    void Press(const Vector2& point);
    // Ignored while not pressed.
    void Drag(const Vector2& point);
    void Release();

    bool Active() const { return _active; }
    const Vector2& Centre() const { return _centre; }
    // Where the knob is drawn: the finger, held to the rim.
    Vector2 Knob() const;
    // (horizontal, vertical), each in [-1, 1], 0 when released.
    Vector2 Value() const;

private:
    float _radius = 80.0f;
    Vector2 _centre{0.0f};
    Vector2 _finger{0.0f};
    bool _active = false;
};

}  // namespace Velmor
