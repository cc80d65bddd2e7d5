#pragma once

#include "engine/core/Math.h"

namespace Velmor {
class GameObject;
class Scene;
}  // namespace Velmor

namespace Bellhop {

// The purchase effects (confetti, poof): a copy of an authored template
// played once where something opened, unrotated and without parent.
struct OneShotEffect {
    // Long enough for any burst to fade; the copy is then destroyed so that
    // effects do not pile up over a session.
    static constexpr float kLifetimeSeconds = 5.0f;

    // Copies `effectTemplate` to `position`; nothing when it is nullptr (no
    // effect authored). Returns the copy, or nullptr.
    static Velmor::GameObject* Spawn(Velmor::Scene& scene, const Velmor::GameObject* effectTemplate,
                                     const Velmor::Vector3& position);
};

}  // namespace Bellhop
