#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
class Scene;
}  // namespace Velmor

namespace Bellhop {

// The tutorial pointer: an arrow floating beside the avatar toward the
// current target. Gameplay milestones dispatch SetPointerTargetSignal; each
// new target (none included) raises GameData.TutorialStep and sends that
// step's design events, also after the tutorial is completed. With no target,
// and always once the tutorial is completed, the pointer is parked out of
// view; a launch with the tutorial completed does not create it.
class TutorialSystem : public Quorvel::GameSystem {
public:
    static constexpr float kDistanceFromPlayer = 3.2f;
    static constexpr float kHeight = 1.0f;
    // Closer than this to its target the arrow stands over it, pointing down.
    static constexpr float kOverTargetDistance = 1.7f;
    static constexpr float kOverTargetHeight = 5.0f;
    static constexpr Velmor::Vector3 kParkingPosition{1000.0f, 1000.0f, 1000.0f};

    void OnInit() override;
    void OnUpdate() override;

    void SetTarget(Velmor::Ref<Velmor::GameObject> target);
    void RotatePointer();

    Velmor::GameObject* CurrentTarget() const { return _currenTarget.Get(); }
    Velmor::GameObject* Pointer() const { return _pointerInstance.Get(); }
    // The tutorial runs and the pointer shows the storeroom: the storeroom
    // serves only while it does, so settling and the first pickup must not
    // take that target away (nothing would send it again).
    bool ShowsStoreroom() const;
    // ShowsStoreroom of the scene's TutorialSystem; false without one.
    static bool ShowsStoreroomIn(const Velmor::Scene& scene);

    static void Describe(Velmor::TypeBuilder<TutorialSystem>& t);

private:
    Velmor::Ref<Velmor::GameObject> _pointerTemplate;
    Velmor::Ref<Velmor::GameObject> _pointerInstance;
    Velmor::Ref<Velmor::GameObject> _currenTarget;
};

}  // namespace Bellhop
