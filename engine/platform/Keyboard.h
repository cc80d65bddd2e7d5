#pragma once

#include "engine/platform/Key.h"

namespace Velmor {

// The keyboard as gameplay reads it, frame by frame. "This frame" is the frame
// the World is running (or, between frames, the last one run).
class Keyboard {
public:
    virtual ~Keyboard() = default;
    // True only during the frame in which the key went down.
    virtual bool GetKeyDown(Key key) const = 0;
    // True only during the frame in which the key went up.
    virtual bool GetKeyUp(Key key) const = 0;
    // True while the key is held.
    virtual bool GetKey(Key key) const = 0;
};

}  // namespace Velmor
