#pragma once

#include "engine/core/Component.h"

namespace Bellhop {

// The start-up scene's glue: before its first frame it starts the analytics
// client and asks for the game scene (build index kGameScene), which replaces
// the start-up scene at the end of that frame. Needs a world with a scene
// loader (the content layer sets one).
class Init final : public Velmor::Component {
public:
    static constexpr int kGameScene = 1;

    void Start() override;
};

}  // namespace Bellhop
