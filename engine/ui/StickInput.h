#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Settings.h"

namespace Velmor {

class Keyboard;

// Turns each way of steering into the joystick's two values (horizontal,
// vertical; +y away from the player) and picks one: a held on-screen stick
// first, then a controller's stick outside its dead zone, then the keys.
class StickInput {
public:
    static constexpr float kPadDeadZone = 0.2f;

    // The movement keys (WASD and the arrows unless the player bound others);
    // a diagonal has length 1, opposite keys cancel.
    static Vector2 FromKeys(const Keyboard& keyboard, const MoveKeys& keys = Settings{}.moveKeys);
    // A controller stick in [-1, 1] per axis with +y DOWN (as controllers
    // report it); a radial dead zone, rescaled so the rim still gives 1.
    static Vector2 FromPad(float x, float y);
    static Vector2 Combine(bool touchActive, const Vector2& touch, const Vector2& pad,
                           const Vector2& keys);
};

}  // namespace Velmor
