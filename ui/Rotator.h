#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Bellhop {

// Spins its object slowly about its own up axis, on game time (it stops with
// the time scale).
class Rotator final : public Velmor::Component {
public:
    static constexpr float kDegreesPerSecond = 20.0f;

    void Update() override;
};

}  // namespace Bellhop
