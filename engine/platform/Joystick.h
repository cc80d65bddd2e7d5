#pragma once

namespace Velmor {

// The two values of the movement stick, each in [-1, 1] and 0 when released:
// Horizontal is +1 fully right, Vertical +1 fully up (away from the player).
// Written by whoever holds the stick (tests, the autopilot, the window's
// on-screen stick, keyboard or controller) and read by gameplay. Main thread only.
class Joystick {
public:
    float Horizontal() const { return _horizontal; }
    float Vertical() const { return _vertical; }
    // Clamps each value to [-1, 1]; a non-finite value counts as 0.
    void Set(float horizontal, float vertical);
    void Release() { Set(0.0f, 0.0f); }

private:
    float _horizontal = 0.0f;
    float _vertical = 0.0f;
};

}  // namespace Velmor
