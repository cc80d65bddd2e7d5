#pragma once

#include "engine/platform/Haptics.h"

namespace Velmor {

class SdlController;

// Haptics of window runs: each pulse rumbles the game controller (nothing
// without one) and is passed on to `also` when given (the recording sink, so
// tools see pulses in every mode). Both must outlive this. Main thread only.
class ControllerHaptics final : public Haptics {
public:
    explicit ControllerHaptics(SdlController& controller, Haptics* also = nullptr)
        : _controller(controller), _also(also) {}

    void Pulse(HapticKind kind) override;

private:
    SdlController& _controller;
    Haptics* _also;
};

}  // namespace Velmor
