#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Bellhop {

// Pins its object's world rotation to the authored Euler angles (degrees)
// every frame, whatever its parent does: world-space labels and bars keep
// facing the camera while the avatar turns.
class UIFixer final : public Velmor::Component {
public:
    const Velmor::Vector3& RotationToFix() const { return _rotationToFix; }
    void SetRotationToFix(const Velmor::Vector3& degrees) { _rotationToFix = degrees; }

    void Update() override;

    static void Describe(Velmor::TypeBuilder<UIFixer>& t);

private:
    Velmor::Vector3 _rotationToFix{0.0f, 0.0f, 0.0f};
};

}  // namespace Bellhop
