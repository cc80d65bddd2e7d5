#pragma once

#include "engine/platform/HapticKind.h"

namespace Velmor {

// Haptic feedback: a short pulse of a kind. Sending never blocks and never
// fails visibly; a device without haptics ignores it. Main thread only.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Pulse(HapticKind kind) = 0;
};

}  // namespace Velmor
